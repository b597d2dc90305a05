#!/usr/bin/env python3
"""Scripted servers on 127.0.0.1 for the client's TCP protocol.

As a program it plays one scenario (a JSON file) and logs what it received:

    zqserver.py --scenario s.json --log server.log [--port-file p] [--port N]

Scenario: {"timeout": seconds (at most 300), "connections": [[step, ...], ...]}; the n-th
accepted connection plays the n-th list, in order. Steps:

    {"expect": {"main": 1, "sub": 2, "data": "hex"}}  next packet (fields optional;
                                                      "count": n takes n packets;
                                                      "quiet": true logs only their
                                                      number, for bulk transfers)
    {"send": {"main": 1, "sub": 2, "data": "hex"}}   one packet ("fill": n gives
                                                      n bytes 00 01 02 ...); "send"
                                                      may be a list, sent in one
                                                      write, or cut at "split"
                                                      sizes with "pause_ms" between
        damage: "kind": 0x59, "size_field": n, "check_xor": 1
    {"raw": "hex"}                                    bytes as they are
    {"reflect": {"count": n}}                         answer n packets with themselves
    {"wait_ms": n}
    {"expect_close": {"ms": n}}                       the client closes
    {"close": {}}                                     the server closes (also after
                                                      the last step)

Log lines (flushed one by one; "done" is last):

    listen <port>
    conn <n> open
    conn <n> raw <hex>                    every chunk as it arrived
    conn <n> packet size=<wire size> main=<m> sub=<s> data=<hex> [key=<8 hex>]
    conn <n> sent size=<wire size> main=<m> sub=<s> data=<hex>
    conn <n> error <text>
    conn <n> quiet <count>                packets taken by a quiet expect
    conn <n> reset                        the client closed with data unread
    conn <n> closed client|server
    done errors=<count>

Every loop is bounded in count and time; the server binds loopback only.
"""

import argparse
import json
import os
import socket
import sys
import threading
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import zqpacket  # noqa: E402

HOST = "127.0.0.1"
MAX_CONNECTIONS = 16
MAX_STEPS = 10000
MAX_TIMEOUT = 300.0  # seconds a server lives at most
RECV_CHUNK = 65536


class ScenarioError(Exception):
    pass


class ServerLog:
    """Line log shared by the connections of one server."""

    def __init__(self, path=None, echo=False):
        self._file = open(path, "w", encoding="utf-8", newline="\n") if path else None
        self._lock = threading.Lock()
        self._echo = echo
        self.errors = 0
        self.lines = []

    def write(self, line):
        with self._lock:
            if " error " in line or line.startswith("error "):
                self.errors += 1
            self.lines.append(line)
            if self._file:
                self._file.write(line + "\n")
                self._file.flush()
            if self._echo:
                print(line, flush=True)

    def close(self):
        with self._lock:
            if self._file:
                self._file.close()
                self._file = None


class Link:
    """One accepted connection: the server side of the packet stream."""

    def __init__(self, sock, number, log, deadline):
        self.sock = sock
        self.number = number
        self.log = log
        self.deadline = deadline
        self.cipher = zqpacket.ServerCipher()
        self.buffer = bytearray()
        self.closed = False       # by either side
        self.peer_closed = False
        self.quiet = False        # no raw and packet lines
        self._log("open")

    def _log(self, text):
        self.log.write("conn %d %s" % (self.number, text))

    def _remaining(self, ms):
        limit = time.monotonic() + ms / 1000.0
        return max(0.0, min(limit, self.deadline) - time.monotonic())

    def recv_packet(self, ms=5000):
        """The next client packet, or None when the client closed or ms ran
        out (self.peer_closed tells which). Raises CipherError on bad input."""
        end = time.monotonic() + self._remaining(ms)
        for _ in range(100000):
            size = zqpacket.frame_size(self.buffer, self.cipher)
            if size is not None and len(self.buffer) >= size:
                wire = bytes(self.buffer[:size])
                del self.buffer[:size]
                packet = self.cipher.decrypt(wire)
                if not self.quiet:
                    line = "packet size=%d main=%d sub=%d data=%s" % (
                        packet.wire_size, packet.main, packet.sub, packet.data.hex().upper())
                    if packet.key is not None:
                        line += " key=%08X" % packet.key
                    self._log(line)
                return packet
            if self.closed:
                return None
            left = end - time.monotonic()
            if left <= 0:
                return None
            self.sock.settimeout(min(left, 0.5))
            try:
                chunk = self.sock.recv(RECV_CHUNK)
            except socket.timeout:
                continue
            except ConnectionResetError:
                self._log("reset")  # the client closed with data unread
                self._close("client")
                return None
            except OSError as e:
                self._log("error recv failed: %s" % e)
                self._close("client")
                return None
            if not chunk:
                self._close("client")
                return None
            if not self.quiet:
                self._log("raw " + chunk.hex().upper())
            self.buffer += chunk
        return None

    def encode(self, main, sub, data=b"", kind=None, size_field=None, check_xor=0):
        wire = bytearray(self.cipher.encrypt(main, sub, data))
        if kind is not None:
            wire[3] = kind & 0xFF
        if size_field is not None:
            wire[0:2] = (size_field & 0xFFFF).to_bytes(2, "little")
        if check_xor:
            wire[2] ^= check_xor & 0xFF
        self._log("sent size=%d main=%d sub=%d data=%s" % (len(wire), main, sub, bytes(data).hex().upper()))
        return bytes(wire)

    def send(self, main, sub, data=b"", **damage):
        self.send_raw(self.encode(main, sub, data, **damage))

    def send_raw(self, wire, split=None, pause_ms=0):
        if self.closed:
            raise ScenarioError("send on a closed connection")
        parts = []
        if split:
            offset = 0
            for n in split:
                parts.append(wire[offset:offset + n])
                offset += n
            parts.append(wire[offset:])
        else:
            parts.append(wire)
        for i, part in enumerate(p for p in parts if p):
            if i and pause_ms:
                time.sleep(pause_ms / 1000.0)
            self.sock.settimeout(self._remaining(5000) or 0.1)
            self.sock.sendall(part)

    def wait_close(self, ms=5000):
        """Waits until the client closes; packets meanwhile are logged."""
        for _ in range(100000):
            if self.closed:
                return self.peer_closed
            packet = self.recv_packet(ms)
            if packet is None:
                return self.peer_closed
        return False

    def _close(self, by):
        if not self.closed:
            self.closed = True
            self.peer_closed = by == "client"
            try:
                self.sock.close()
            except OSError:
                pass
            self._log("closed " + by)

    def close(self):
        if not self.closed:
            try:
                self.sock.shutdown(socket.SHUT_RDWR)
            except OSError:
                pass
        self._close("server")


class Server:
    """A listening socket on 127.0.0.1 with a deadline for everything."""

    def __init__(self, log, port=0, timeout=30.0, port_file=None):
        self.log = log
        self.deadline = time.monotonic() + min(max(float(timeout), 0.0), MAX_TIMEOUT)
        self.sock = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
        self.sock.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
        self.sock.bind((HOST, port))
        self.sock.listen(8)
        self.port = self.sock.getsockname()[1]
        self.accepted = 0
        log.write("listen %d" % self.port)
        if port_file:
            temp = port_file + ".tmp"
            with open(temp, "w") as f:
                f.write("%d\n" % self.port)
            os.replace(temp, port_file)

    def accept(self, ms=None):
        """The next connection as a Link, or None when time runs out."""
        if self.accepted >= MAX_CONNECTIONS:
            return None
        end = self.deadline if ms is None else min(self.deadline, time.monotonic() + ms / 1000.0)
        for _ in range(100000):
            left = end - time.monotonic()
            if left <= 0:
                return None
            self.sock.settimeout(min(left, 0.5))
            try:
                conn, _addr = self.sock.accept()
            except socket.timeout:
                continue
            conn.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
            self.accepted += 1
            return Link(conn, self.accepted, self.log, self.deadline)
        return None

    def close(self):
        try:
            self.sock.close()
        except OSError:
            pass


def _data_of(spec):
    if "fill" in spec:
        return bytes(i & 0xFF for i in range(int(spec["fill"])))
    return bytes.fromhex(spec.get("data", ""))


def _check_expected(link, packet, spec):
    if packet is None:
        raise ScenarioError("expected a packet, %s" % ("the client closed" if link.peer_closed else "none came"))
    for field in ("main", "sub"):
        if field in spec and getattr(packet, field) != spec[field]:
            raise ScenarioError("expected %s %d, got %d" % (field, spec[field], getattr(packet, field)))
    if ("data" in spec or "fill" in spec) and packet.data != _data_of(spec):
        raise ScenarioError("data differs: %s" % packet.data.hex().upper())


def play(link, steps):
    """Plays one connection's steps; errors are logged, then the link closes."""
    try:
        for step in steps[:MAX_STEPS]:
            if "expect" in step:
                spec = step["expect"]
                count = int(spec.get("count", 1))
                link.quiet = bool(spec.get("quiet", False))
                try:
                    for _ in range(count):
                        _check_expected(link, link.recv_packet(spec.get("ms", 5000)), spec)
                finally:
                    link.quiet = False
                if spec.get("quiet"):
                    link.log.write("conn %d quiet %d" % (link.number, count))
            elif "send" in step:
                specs = step["send"] if isinstance(step["send"], list) else [step["send"]]
                wire = b"".join(
                    link.encode(s.get("main", 1), s.get("sub", 0), _data_of(s), kind=s.get("kind"),
                                size_field=s.get("size_field"), check_xor=s.get("check_xor", 0))
                    for s in specs)
                link.send_raw(wire, step.get("split"), step.get("pause_ms", 0))
            elif "raw" in step:
                link.send_raw(bytes.fromhex(step["raw"]))
            elif "reflect" in step:
                spec = step["reflect"]
                for _ in range(int(spec.get("count", 1))):
                    packet = link.recv_packet(spec.get("ms", 5000))
                    _check_expected(link, packet, {})
                    link.send(packet.main, packet.sub, packet.data)
            elif "wait_ms" in step:
                time.sleep(min(float(step["wait_ms"]), 10000) / 1000.0)
            elif "expect_close" in step:
                if not link.wait_close(step["expect_close"].get("ms", 5000)):
                    raise ScenarioError("the client did not close")
            elif "close" in step:
                link.close()
            else:
                raise ScenarioError("unknown step %r" % step)
    except (ScenarioError, zqpacket.CipherError, OSError) as e:
        link.log.write("conn %d error %s" % (link.number, e))
    link.close()


def serve_scenario(scenario, log, port=0, port_file=None, player=None):
    """Plays each connection's steps with player (default: play)."""
    connections = scenario.get("connections", [])[:MAX_CONNECTIONS]
    server = Server(log, port, float(scenario.get("timeout", 30)), port_file)
    try:
        for steps in connections:
            link = server.accept()
            if link is None:
                log.write("error no connection came")
                break
            (player or play)(link, steps)
    finally:
        server.close()
        log.write("done errors=%d" % log.errors)


def run_listeners(accept_loops, listeners, workers, lock, deadline, log):
    """Runs the accept loops (threads of target and args pairs) until the
    deadline, closes the listeners, waits for the workers the loops started
    (the list under lock) and writes the last log line."""
    threads = [threading.Thread(target=target, args=args, daemon=True) for target, args in accept_loops]
    for t in threads:
        t.start()
    for t in threads:
        t.join(max(0.0, deadline - time.monotonic()) + 1.0)
    for listener in listeners:
        listener.close()
    with lock:
        pending = list(workers)
    for worker in pending:
        worker.join(max(0.0, deadline - time.monotonic()) + 1.0)
    log.write("done errors=%d" % log.errors)


def run_command_line(run, description, argv=None):
    """The command line of a server whose run(scenario, log, port, port_file)
    plays an optional scenario: --scenario, --log, --port, --port-file, --echo."""
    parser = argparse.ArgumentParser(description=description)
    parser.add_argument("--scenario")
    parser.add_argument("--log")
    parser.add_argument("--port", type=int, default=0)
    parser.add_argument("--port-file")
    parser.add_argument("--echo", action="store_true", help="also print the log")
    args = parser.parse_args(argv)
    scenario = {}
    if args.scenario:
        with open(args.scenario, encoding="utf-8") as f:
            scenario = json.load(f)
    log = ServerLog(args.log, args.echo)
    try:
        run(scenario, log, args.port, args.port_file)
    finally:
        log.close()
    return 0 if log.errors == 0 else 1


def main(argv=None, player=None):
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--scenario", required=True)
    parser.add_argument("--log")
    parser.add_argument("--port", type=int, default=0)
    parser.add_argument("--port-file")
    parser.add_argument("--echo", action="store_true", help="also print the log")
    args = parser.parse_args(argv)
    with open(args.scenario, encoding="utf-8") as f:
        scenario = json.load(f)
    log = ServerLog(args.log, args.echo)
    try:
        serve_scenario(scenario, log, args.port, args.port_file, player)
    finally:
        log.close()
    return 0 if log.errors == 0 else 1


if __name__ == "__main__":
    sys.exit(main())
