"""Self-test of the server kit: the cipher both ways and a scenario run."""

import json
import os
import socket
import struct
import sys
import tempfile
import threading
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import zqpacket  # noqa: E402
import zqserver  # noqa: E402


class CipherTest(unittest.TestCase):
    def test_tables_are_inverse(self):
        for i in range(256):
            self.assertEqual(i, zqpacket.CREVASSE_MAP[zqpacket.ENCRYPT_MAP[i]])

    def test_round_trip_both_ways_and_sizes(self):
        client = zqpacket.ClientCipher(0x12345678)
        server = zqpacket.ServerCipher()
        for n, size in enumerate([0, 1, 2, 3, 4, 5, 2046, 7, 0]):
            data = bytes((i * 7 + n) & 0xFF for i in range(size))
            wire = client.encrypt(3, n, data)
            self.assertEqual(8 + size + (4 if n == 0 else 0), len(wire))
            packet = server.decrypt(wire)
            self.assertEqual((3, n, data), (packet.main, packet.sub, packet.data))
            self.assertEqual(0x12345678 if n == 0 else None, packet.key)
            back = server.encrypt(4, n, data)
            self.assertEqual(8 + size, len(back))
            packet = client.decrypt(back)
            self.assertEqual((4, n, data), (packet.main, packet.sub, packet.data))

    def test_damage_is_detected(self):
        client = zqpacket.ClientCipher(7)
        server = zqpacket.ServerCipher()
        server.decrypt(client.encrypt(1, 1, b"key"))
        wire = bytearray(client.encrypt(1, 2, b"hello"))
        wire[9] ^= 0x10
        with self.assertRaises(zqpacket.CipherError):
            server.decrypt(bytes(wire))

    def test_server_never_sends_first(self):
        with self.assertRaises(zqpacket.CipherError):
            zqpacket.ServerCipher().encrypt(1, 1, b"")


class ScenarioTest(unittest.TestCase):
    def test_expect_send_reflect_close(self):
        scenario = {"timeout": 10, "connections": [[
            {"expect": {"main": 1, "sub": 1, "data": "AABB"}},
            {"send": [{"main": 2, "sub": 3, "data": "01"}, {"main": 2, "sub": 4, "fill": 3}]},
            {"reflect": {"count": 1}},
            {"expect_close": {"ms": 3000}},
        ]]}
        with tempfile.TemporaryDirectory() as folder:
            port_file = os.path.join(folder, "port")
            log = zqserver.ServerLog(os.path.join(folder, "log"))
            thread = threading.Thread(target=zqserver.serve_scenario, args=(scenario, log, 0, port_file))
            thread.start()
            for _ in range(200):
                if os.path.exists(port_file):
                    break
                threading.Event().wait(0.01)
            with open(port_file) as f:
                port = int(f.read())
            client = zqpacket.ClientCipher(0xCAFEBABE)
            with socket.create_connection(("127.0.0.1", port), timeout=5) as sock:
                sock.sendall(client.encrypt(1, 1, b"\xAA\xBB"))
                received = b""
                packets = []
                while len(packets) < 2:
                    received += sock.recv(4096)
                    while len(received) >= 8:
                        size = struct.unpack_from("<H", received)[0]
                        if len(received) < size:
                            break
                        packets.append(client.decrypt(received[:size]))
                        received = received[size:]
                self.assertEqual([(2, 3, b"\x01"), (2, 4, b"\x00\x01\x02")],
                                 [(p.main, p.sub, p.data) for p in packets])
                sock.sendall(client.encrypt(9, 8, b"echo"))
                back = b""
                while len(back) < 12:
                    back += sock.recv(4096)
                packet = client.decrypt(back)
                self.assertEqual((9, 8, b"echo"), (packet.main, packet.sub, packet.data))
            thread.join(15)
            log.close()
            self.assertEqual(0, log.errors, log.lines)
            self.assertIn("conn 1 packet size=14 main=1 sub=1 data=AABB key=CAFEBABE", log.lines)
            self.assertEqual("done errors=0", log.lines[-1])


if __name__ == "__main__":
    unittest.main()
