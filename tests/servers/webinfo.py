#!/usr/bin/env python3
"""The platform's web site on 127.0.0.1 for the tests: information pages,
avatars and any other page, answered from a route table.

    webinfo.py --scenario s.json --log server.log [--port-file p] [--port N]

Scenario: {"timeout": seconds (at most 120), "stop_after": requests (the
server ends once it has answered that many; 0: only the time-out ends it),
"routes": [route, ...]}. A request is answered by the first route whose
"path" equals its path (query left out) and whose "times" (uses, default
unlimited) are not used up; no route: 404. Route keys:

    "status": 200                   status code
    "body": "text"                  body, encoded with "encoding" (default gbk)
    "hex": "424D..."                body as bytes
    "fill": n                       n bytes 00 01 02 ...
    "no_length": true               no Content-Length; the server closes after the body
    "truncate": n                   Content-Length of the whole body, only n bytes sent, then closed
    "hang_ms": n                    nothing answered for n ms (at most 30000), then closed
    "file": "/unix/path"            body read from a file
    "zip": "member name"            the body packed as the one member of a zip archive
    "delay_ms": n                   the answer comes after n ms (at most 30000)
    "with_port": true               "$PORT" in the body becomes the server's port
    "location": "/path"             a Location header (for redirects, with "status": 302)
    "pause_after": n, "pause_ms": m the first n bytes of the body, a pause of m ms
                                    (at most 30000), then the rest

Log lines (flushed one by one; "done" is last):

    listen <port>
    request <n> <method> <target>     in the order the requests arrived
    answer <n> <status> <bytes sent>
    hang <n> ended client|timeout
    error <text>
    done errors=<count>

Every loop is bounded in count and time; the server binds loopback only.
"""

import argparse
import http.server
import io
import json
import os
import socket
import sys
import threading
import time
import zipfile

HOST = "127.0.0.1"
MAX_TIMEOUT = 120.0
MAX_HANG_MS = 30000
MAX_REQUESTS = 10000


class Log:
    def __init__(self, path):
        self._file = open(path, "w", encoding="utf-8", newline="\n") if path else None
        self._lock = threading.Lock()
        self.errors = 0

    def write(self, line):
        with self._lock:
            if line.startswith("error "):
                self.errors += 1
            if self._file:
                self._file.write(line + "\n")
                self._file.flush()

    def close(self):
        if self._file:
            self._file.close()
            self._file = None


class Site:
    """The route table and the request count, shared by the handler threads."""

    def __init__(self, scenario, log):
        self.routes = [dict(r) for r in scenario.get("routes", [])][:1000]
        for route in self.routes:
            route["used"] = 0
        self.stop_after = int(scenario.get("stop_after", 0))
        self.log = log
        self.lock = threading.Lock()
        self.count = 0
        self.answered = 0
        self.stop = threading.Event()

    def take(self, method, target):
        path = target.split("?", 1)[0]
        with self.lock:
            self.count += 1
            number = self.count
            self.log.write("request %d %s %s" % (number, method, target))
            for route in self.routes:
                times = route.get("times")
                if route.get("path") == path and (times is None or route["used"] < int(times)):
                    route["used"] += 1
                    return number, route
        return number, None

    def finished(self):
        with self.lock:
            self.answered += 1
            if self.stop_after and self.answered >= self.stop_after:
                self.stop.set()


def body_of(route, port=0):
    data = plain_body_of(route)
    if route.get("with_port"):
        data = data.replace(b"$PORT", str(port).encode())
    if "zip" in route:
        return zip_of(route["zip"], data)
    return data


def zip_of(member, data):
    buffer = io.BytesIO()
    with zipfile.ZipFile(buffer, "w", zipfile.ZIP_DEFLATED) as archive:
        archive.writestr(member, data)
    return buffer.getvalue()


def plain_body_of(route):
    if "file" in route:
        with open(route["file"], "rb") as f:
            return f.read()
    if "hex" in route:
        return bytes.fromhex(route["hex"])
    if "fill" in route:
        return bytes(i & 0xFF for i in range(int(route["fill"])))
    return route.get("body", "").encode(route.get("encoding", "gbk"))


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    timeout = 5  # an idle kept-alive connection ends after this

    def log_message(self, format, *args):  # noqa: A002 - the base's name
        pass

    def do_GET(self):
        site = self.server.site
        number, route = site.take(self.command, self.path)
        try:
            self._answer(site, number, route)
        finally:
            site.finished()

    do_HEAD = do_GET
    do_POST = do_GET

    def _answer(self, site, number, route):
        if route is None:
            route = {"status": 404, "body": "<html>not found</html>"}
        if "hang_ms" in route:
            self._hang(site, number, min(int(route["hang_ms"]), MAX_HANG_MS))
            return
        if "delay_ms" in route:
            time.sleep(min(int(route["delay_ms"]), MAX_HANG_MS) / 1000.0)
        body = body_of(route, self.server.server_address[1])
        status = int(route.get("status", 200))
        self.send_response_only(status)
        self.send_header("Content-Type", route.get("type", "text/html; charset=gbk"))
        if "location" in route:
            self.send_header("Location", str(route["location"]))
        if not route.get("no_length"):
            self.send_header("Content-Length", str(len(body)))
        if route.get("no_length") or "truncate" in route:
            self.send_header("Connection", "close")
            self.close_connection = True
        self.end_headers()
        sent = body if "truncate" not in route else body[: int(route["truncate"])]
        if self.command != "HEAD":
            if "pause_after" in route:
                first = int(route["pause_after"])
                self.wfile.write(sent[:first])
                self.wfile.flush()
                time.sleep(min(int(route.get("pause_ms", 0)), MAX_HANG_MS) / 1000.0)
                sent_rest = sent[first:]
            else:
                sent_rest = sent
            self.wfile.write(sent_rest)
        self.wfile.flush()
        site.log.write("answer %d %d %d" % (number, status, len(sent)))
        if "truncate" in route:
            try:
                self.connection.shutdown(socket.SHUT_RDWR)
            except OSError:
                pass

    def _hang(self, site, number, ms):
        """Answers nothing until the client closes, the time runs out or the server stops."""
        self.close_connection = True
        end = time.monotonic() + ms / 1000.0
        how = "timeout"
        for _ in range(ms // 50 + 2):
            left = end - time.monotonic()
            if left <= 0 or site.stop.is_set():
                break
            self.connection.settimeout(min(left, 0.05))
            try:
                chunk = self.connection.recv(4096)
            except socket.timeout:
                continue
            except OSError:
                chunk = b""
            if not chunk:
                how = "client"
                break
        site.log.write("hang %d ended %s" % (number, how))


class Server(http.server.ThreadingHTTPServer):
    daemon_threads = True
    allow_reuse_address = False


def serve(scenario, log, port, port_file, max_timeout=MAX_TIMEOUT):
    """Serves until the scenario's time-out (at most max_timeout seconds)."""
    site = Site(scenario, log)
    server = Server((HOST, port), Handler)
    server.site = site
    server.timeout = 0.1
    port = server.server_address[1]
    log.write("listen %d" % port)
    if port_file:
        with open(port_file + ".tmp", "w") as f:
            f.write(str(port))
        os.replace(port_file + ".tmp", port_file)
    deadline = time.monotonic() + min(float(scenario.get("timeout", 30)), max_timeout)
    try:
        for _ in range(int(max_timeout * 20) + MAX_REQUESTS):
            if site.stop.is_set() or time.monotonic() > deadline:
                break
            server.handle_request()
    finally:
        site.stop.set()
        server.server_close()


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--scenario", required=True)
    parser.add_argument("--log")
    parser.add_argument("--port", type=int, default=0)
    parser.add_argument("--port-file")
    args = parser.parse_args(argv)
    with open(args.scenario, encoding="utf-8") as f:
        scenario = json.load(f)
    log = Log(args.log)
    try:
        serve(scenario, log, args.port, args.port_file)
    except (OSError, ValueError) as e:
        log.write("error %s" % e)
    finally:
        # Handler threads still writing get a moment, bounded.
        time.sleep(0.1)
        log.write("done errors=%d" % log.errors)
        log.close()
    return 0 if log.errors == 0 else 1


if __name__ == "__main__":
    sys.exit(main())
