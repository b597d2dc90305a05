#!/usr/bin/env python3
"""Scripted HTTP servers and proxies on 127.0.0.1 for the download tests.

    httpscript.py --scenario s.json --log server.log [--port-file p]

Scenario: {"timeout": seconds (at most 300), "connections": [[step, ...], ...]};
the n-th accepted connection plays the n-th list. A scripted proxy plays its
handshake and then answers the tunnelled request itself. Steps:

    {"recv": n}                     exactly n bytes
    {"recv_head": {}}               bytes up to and including CR LF CR LF
    {"send": "text"}                text (Latin-1) as it stands
    {"hex": "0501"}                 bytes
    {"fill": n}                     n bytes 00 01 02 ...
        any send step may carry "split": [sizes] and "pause_ms": n
    {"wait_ms": n}
    {"expect_close": {"ms": n}}     the client closes
    {"close": {}}                   the server closes (also after the last step)

Log lines as zqserver.py writes them: listen, conn <n> open, conn <n> raw
<hex>, conn <n> error <text>, conn <n> closed client|server, done errors=<n>.
Every loop is bounded in count and time; the server binds loopback only.
"""

import os
import socket
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import zqserver  # noqa: E402

MAX_STEPS = 1000
MAX_HEAD = 65536


class HttpLink(zqserver.Link):
    def _receive(self, end):
        """One receive into the buffer until end; False when time ran out."""
        left = end - time.monotonic()
        if left <= 0:
            return False
        self.sock.settimeout(min(left, 0.5))
        try:
            chunk = self.sock.recv(zqserver.RECV_CHUNK)
        except socket.timeout:
            return True
        except OSError:
            chunk = b""
        if not chunk:
            self._close("client")
        else:
            self._log("raw " + chunk.hex().upper())
            self.buffer += chunk
        return True

    def read_until(self, done, ms=5000):
        """Reads until done(buffer) gives a length; returns those bytes."""
        end = time.monotonic() + self._remaining(ms)
        for _ in range(100000):
            n = done(self.buffer)
            if n is not None:
                data = bytes(self.buffer[:n])
                del self.buffer[:n]
                return data
            if self.closed:
                raise zqserver.ScenarioError("the client closed")
            if not self._receive(end):
                raise zqserver.ScenarioError("nothing more came")
        raise zqserver.ScenarioError("read loop ran out")

    def wait_close(self, ms=5000):
        end = time.monotonic() + self._remaining(ms)
        for _ in range(100000):
            if self.closed:
                return self.peer_closed
            if not self._receive(end):
                return False
        return False


def _head_end(buffer):
    at = buffer.find(b"\r\n\r\n")
    if at >= 0:
        return at + 4
    if len(buffer) > MAX_HEAD:
        raise zqserver.ScenarioError("head too long")
    return None


def _payload(step):
    if "send" in step:
        return step["send"].encode("latin-1")
    if "hex" in step:
        return bytes.fromhex(step["hex"])
    return bytes(i & 0xFF for i in range(int(step["fill"])))


def play(link, steps):
    link.__class__ = HttpLink
    try:
        for step in steps[:MAX_STEPS]:
            if "recv" in step:
                count = int(step["recv"])
                link.read_until(lambda b: count if len(b) >= count else None, step.get("ms", 5000))
            elif "recv_head" in step:
                link.read_until(_head_end, step["recv_head"].get("ms", 5000))
            elif "send" in step or "hex" in step or "fill" in step:
                link.send_raw(_payload(step), step.get("split"), step.get("pause_ms", 0))
            elif "wait_ms" in step:
                time.sleep(min(float(step["wait_ms"]), 10000) / 1000.0)
            elif "expect_close" in step:
                if not link.wait_close(step["expect_close"].get("ms", 5000)):
                    raise zqserver.ScenarioError("the client did not close")
            elif "close" in step:
                link.close()
            else:
                raise zqserver.ScenarioError("unknown step %r" % step)
    except (zqserver.ScenarioError, OSError) as e:
        link.log.write("conn %d error %s" % (link.number, e))
    link.close()


if __name__ == "__main__":
    sys.exit(zqserver.main(player=play))
