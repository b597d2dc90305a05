"""Server side of the client's TCP packet format and cipher.

The cipher's constants and tables are read from include/PacketCipher.h, the
one definition the client also compiles, so both ends always agree.

A packet on the wire: WORD size, BYTE check code, BYTE kind 0x58, then the
enciphered WORD main command, WORD sub command and up to 2046 bytes of data.
The client's first packet of a connection carries the 4-byte session key in
clear at offset 8; both server keys start from it, so a server never sends
before it has received that packet.
"""

import os
import re
import struct

HEAD_SIZE = 8
DATA_MAX = 2046
PACKET_MAX = HEAD_SIZE + DATA_MAX
KEY_SIZE = 4
PACKET_KIND = 0x58

MAIN_CONTROL = 0
SUB_ECHO = 1
SUB_CLOSE = 2

_HEADER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "include", "PacketCipher.h")


def _load_constants(path=_HEADER):
    with open(path, encoding="utf-8") as f:
        text = f.read()
    begin = text.index("-- constants: begin")
    end = text.index("-- constants: end")
    block = text[begin:end]
    values = {}
    for name in ("KeyMultiplier", "KeyAddend", "KeyMask", "KeySeed"):
        m = re.search(r"\b%s\s*=\s*(0x[0-9A-Fa-f]+|\d+)" % name, block)
        if not m:
            raise ValueError("constant %s missing from %s" % (name, path))
        values[name] = int(m.group(1), 0)
    m = re.search(r"EncryptMapTable\[256\]\s*=\s*\{([^}]*)\}", block)
    if not m:
        raise ValueError("EncryptMapTable missing from %s" % path)
    table = [int(v, 0) for v in re.findall(r"0x[0-9A-Fa-f]+|\d+", m.group(1))]
    if sorted(table) != list(range(256)):
        raise ValueError("EncryptMapTable is not a permutation")
    return values, bytes(table)


_CONSTANTS, ENCRYPT_MAP = _load_constants()
KEY_MULTIPLIER = _CONSTANTS["KeyMultiplier"]
KEY_ADDEND = _CONSTANTS["KeyAddend"]
KEY_MASK = _CONSTANTS["KeyMask"]
KEY_SEED = _CONSTANTS["KeySeed"]
CREVASSE_MAP = bytes(ENCRYPT_MAP.index(i) for i in range(256))


def roll_key(key):
    low = (((key & 0xFFFF) * KEY_MULTIPLIER + KEY_ADDEND) & 0xFFFFFFFF) >> 16
    high = ((((key >> 16) & 0xFFFF) * KEY_MULTIPLIER + KEY_ADDEND) & 0xFFFFFFFF) >> 16
    return ((high << 16) | low) ^ KEY_MASK


class CipherError(Exception):
    """A packet that breaks the format (kind, size or check code)."""


class Packet:
    __slots__ = ("main", "sub", "data", "wire_size", "key")

    def __init__(self, main, sub, data, wire_size, key=None):
        self.main, self.sub, self.data, self.wire_size, self.key = main, sub, data, wire_size, key

    def __repr__(self):
        return "Packet(main=%d, sub=%d, size=%d%s)" % (
            self.main, self.sub, len(self.data), ", key=%08X" % self.key if self.key is not None else "")


class ServerCipher:
    """Cipher state of one connection, as the server holds it."""

    def __init__(self):
        self.send_index = 0
        self.recv_index = 0
        self.send_key = KEY_SEED
        self.recv_key = KEY_SEED
        self.session_key = None  # set by the client's first packet
        self.recv_count = 0
        self.send_count = 0

    # -- sending ---------------------------------------------------------
    def encrypt(self, main, sub, data=b""):
        """Returns the wire bytes of one server packet."""
        if self.session_key is None:
            raise CipherError("the server never sends before the client's first packet")
        if len(data) > DATA_MAX:
            raise CipherError("data of %d bytes exceeds %d" % (len(data), DATA_MAX))
        plain = bytearray(struct.pack("<HH", main, sub) + bytes(data))
        size = HEAD_SIZE + len(data)
        pad = (4 - size % 4) % 4
        total = 0
        body = bytearray(len(plain) + pad)
        index = self.send_index
        for i, b in enumerate(plain):
            total = (total + b) & 0xFF
            body[i] = ENCRYPT_MAP[(b + index) & 0xFF]
            index = (index + 3) & 0xFF
        self.send_index = index
        key = self.send_key
        for i in range(0, len(body), 4):
            c = struct.unpack_from("<I", body, i)[0] ^ key
            struct.pack_into("<I", body, i, c)
            key = roll_key(c)
        self.send_key = key
        self.send_count += 1
        check = (256 - total) & 0xFF
        return struct.pack("<HBB", size, check, PACKET_KIND) + bytes(body[:len(plain)])

    # -- receiving -------------------------------------------------------
    def max_size(self):
        """Largest size field acceptable for the next client packet."""
        return PACKET_MAX + (KEY_SIZE if self.session_key is None else 0)

    def decrypt(self, wire):
        """Deciphers one whole client packet (its size field's bytes)."""
        size, check, kind = struct.unpack_from("<HBB", wire, 0)
        if kind != PACKET_KIND:
            raise CipherError("packet kind 0x%02X" % kind)
        if size != len(wire):
            raise CipherError("size field %d for %d bytes" % (size, len(wire)))
        key = None
        body = bytearray(wire[4:])
        if self.session_key is None:
            if size < HEAD_SIZE + KEY_SIZE:
                raise CipherError("first packet of %d bytes has no session key" % size)
            key = struct.unpack_from("<I", wire, 8)[0]
            self.session_key = key
            self.send_key = self.recv_key = key
            body = bytearray(wire[4:8] + wire[12:])
            size -= KEY_SIZE
        if size < HEAD_SIZE or size > PACKET_MAX:
            raise CipherError("packet size %d out of range" % size)
        pad = (4 - size % 4) % 4
        rkey = self.recv_key
        body += b"\0" * pad  # restored from the key below
        count = len(body) // 4
        for n in range(count):
            i = n * 4
            if n == count - 1 and pad:
                kb = rkey.to_bytes(4, "little")
                for j in range(4 - pad, 4):
                    body[i + j] = kb[j]
            c = struct.unpack_from("<I", body, i)[0]
            struct.pack_into("<I", body, i, c ^ rkey)
            rkey = roll_key(c)
        self.recv_key = rkey
        total = check
        index = self.recv_index
        plain = bytearray(size - 4)
        for i in range(size - 4):
            p = (CREVASSE_MAP[body[i]] - index) & 0xFF
            index = (index + 3) & 0xFF
            plain[i] = p
            total = (total + p) & 0xFF
        self.recv_index = index
        self.recv_count += 1
        if total != 0:
            raise CipherError("check code failed")
        main, sub = struct.unpack_from("<HH", plain, 0)
        return Packet(main, sub, bytes(plain[4:]), len(wire), key)


def frame_size(buffer, cipher):
    """Size of the next client packet held in buffer, None while its head is
    incomplete; raises CipherError on a bad head."""
    if len(buffer) < HEAD_SIZE:
        return None
    size, _check, kind = struct.unpack_from("<HBB", buffer, 0)
    if kind != PACKET_KIND:
        raise CipherError("packet kind 0x%02X" % kind)
    low = HEAD_SIZE + (KEY_SIZE if cipher.session_key is None else 0)
    if size < low or size > cipher.max_size():
        raise CipherError("size field %d out of range" % size)
    return size


class ClientCipher:
    """The client's side, for checking servers from Python: its first packet
    carries the session key."""

    def __init__(self, session_key):
        self.session_key = session_key
        self.send_index = self.recv_index = 0
        self.send_key = self.recv_key = KEY_SEED
        self.send_count = 0

    def encrypt(self, main, sub, data=b""):
        first = self.send_count == 0
        if first:
            self.send_key = self.recv_key = self.session_key
        peer = ServerCipher()
        peer.session_key = self.session_key
        peer.send_index, peer.send_key = self.send_index, self.send_key
        wire = peer.encrypt(main, sub, data)
        self.send_index, self.send_key = peer.send_index, peer.send_key
        self.send_count += 1
        if first:
            size = int.from_bytes(wire[0:2], "little") + KEY_SIZE
            wire = size.to_bytes(2, "little") + wire[2:8] + self.session_key.to_bytes(4, "little") + wire[8:]
        return wire

    def decrypt(self, wire):
        peer = ServerCipher()
        peer.session_key = self.session_key
        peer.recv_index, peer.recv_key = self.recv_index, self.recv_key
        packet = peer.decrypt(wire)
        self.recv_index, self.recv_key = peer.recv_index, peer.recv_key
        return packet
