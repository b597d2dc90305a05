#!/usr/bin/env python3
"""Starts the real servers of the download tests on 127.0.0.1, each on a free
port with a loopback-only configuration of ours, and stops them again:

  python3 -m http.server   HTTP, serving a scratch folder of test files
  danted                   SOCKS4 and SOCKS5 without authentication
  microsocks               SOCKS5 with user name and password
  tinyproxy (two)          HTTP CONNECT, open, and one asking for a password

    with_servers.py [--big-file MB] -- command ...
        runs the command with ZQ_* variables naming the ports, then stops
        the servers (also on a signal) and exits with the command's code
    with_servers.py [--big-file MB] --serve INFO_FILE
        writes the variables to INFO_FILE (KEY=VALUE lines) and keeps the
        servers until INFO_FILE.stop appears or --lifetime seconds passed

Every server is also bounded by `timeout`, so none outlives its run.
"""

import argparse
import os
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import time

HOST = "127.0.0.1"
SOCKS_USER = "zquser"
SOCKS_PASSWORD = "zqpass"
CONNECT_USER = "zqproxy"
CONNECT_PASSWORD = "zqsecret"
SMALL_FILE_SIZE = 300000
# Started from a Windows program under Wine, this script may get neither its
# own path nor the system's search path.
PYTHON = sys.executable or os.path.realpath("/proc/self/exe")
os.environ["PATH"] = os.environ.get("PATH", "") + ":/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin"


class Servers:
    def __init__(self, lifetime, big_mb):
        self.lifetime = int(lifetime)
        self.big_mb = big_mb
        self.folder = tempfile.mkdtemp(prefix="zq-servers-")
        self.processes = []
        self.env = {}

    def fill_file(self, name, size):
        block = bytes(i & 0xFF for i in range(65536))
        with open(os.path.join(self.folder, "www", name), "wb") as f:
            left = size
            while left > 0:
                f.write(block[:min(left, len(block))])
                left -= min(left, len(block))

    def prepare_files(self):
        www = os.path.join(self.folder, "www")
        os.makedirs(os.path.join(www, "sub"))
        self.fill_file("file.bin", SMALL_FILE_SIZE)
        self.fill_file("empty.bin", 0)
        with open(os.path.join(www, "sub", "index.html"), "wb") as f:
            f.write(b"<html>sub folder</html>\n")
        if self.big_mb:
            self.fill_file("big.bin", int(self.big_mb) * 1024 * 1024)
        if os.geteuid() == 0:
            # The proxies drop to nobody; they read nothing here but their
            # configuration, which they open first.
            os.chmod(self.folder, 0o755)

    @staticmethod
    def free_port():
        s = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
        s.bind((HOST, 0))
        port = s.getsockname()[1]
        s.close()
        return port

    @staticmethod
    def listening(port):
        s = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
        s.settimeout(0.2)
        try:
            s.connect((HOST, port))
            return True
        except OSError:
            return False
        finally:
            s.close()

    def start(self, name, make_command):
        """Starts one server on a free port (new ports on a clash); its port."""
        for attempt in range(5):
            port = self.free_port()
            command = make_command(port)
            log = open(os.path.join(self.folder, "%s-%d.log" % (name, attempt)), "wb")
            process = subprocess.Popen(["timeout", str(self.lifetime)] + command, stdin=subprocess.DEVNULL,
                                       stdout=log, stderr=subprocess.STDOUT, start_new_session=True)
            log.close()
            self.processes.append(process)
            for _ in range(100):
                if process.poll() is not None:
                    break
                if self.listening(port):
                    return port
                time.sleep(0.05)
            self.stop_one(process)
        with open(log.name, "rb") as f:
            text = f.read()[-2000:].decode("utf-8", "replace")
        raise RuntimeError("%s did not start: %s" % (name, text))

    def write(self, name, text):
        path = os.path.join(self.folder, name)
        with open(path, "w") as f:
            f.write(text)
        return path

    def danted(self, port):
        users = "user.privileged: root\nuser.unprivileged: nobody\n" if os.geteuid() == 0 else ""
        conf = self.write("danted-%d.conf" % port,
                          "logoutput: stderr\n"
                          "internal: %s port = %d\n"
                          "external: %s\n"
                          "clientmethod: none\n"
                          "socksmethod: none\n%s"
                          "client pass { from: 127.0.0.0/8 to: 127.0.0.0/8 }\n"
                          "socks pass { from: 127.0.0.0/8 to: 127.0.0.0/8 protocol: tcp }\n"
                          % (HOST, port, HOST, users))
        return ["danted", "-N", "1", "-f", conf, "-p", os.path.join(self.folder, "danted-%d.pid" % port)]

    def tinyproxy(self, port, auth):
        users = "User nobody\nGroup nogroup\n" if os.geteuid() == 0 else ""
        conf = self.write("tinyproxy-%d.conf" % port,
                          "Port %d\nListen %s\nAllow 127.0.0.1\n%sTimeout 60\nMaxClients 20\nLogLevel Info\n%s"
                          % (port, HOST, users, "BasicAuth %s %s\n" % (CONNECT_USER, CONNECT_PASSWORD) if auth else ""))
        return ["tinyproxy", "-d", "-c", conf]

    def start_all(self):
        self.prepare_files()
        www = os.path.join(self.folder, "www")
        self.env["ZQ_HTTP_PORT"] = str(self.start(
            "http", lambda p: [PYTHON, "-m", "http.server", "--bind", HOST, "--directory", www, str(p)]))
        self.env["ZQ_SOCKS_PORT"] = str(self.start("danted", self.danted))
        self.env["ZQ_SOCKS5_AUTH_PORT"] = str(self.start(
            "microsocks", lambda p: ["microsocks", "-i", HOST, "-p", str(p), "-u", SOCKS_USER, "-P", SOCKS_PASSWORD]))
        self.env["ZQ_CONNECT_PORT"] = str(self.start("tinyproxy", lambda p: self.tinyproxy(p, False)))
        self.env["ZQ_CONNECT_AUTH_PORT"] = str(self.start("tinyproxy-auth", lambda p: self.tinyproxy(p, True)))
        self.env["ZQ_SOCKS5_USER"] = SOCKS_USER
        self.env["ZQ_SOCKS5_PASSWORD"] = SOCKS_PASSWORD
        self.env["ZQ_SMALL_FILE_SIZE"] = str(SMALL_FILE_SIZE)
        if self.big_mb:
            self.env["ZQ_BIG_FILE_SIZE"] = str(int(self.big_mb) * 1024 * 1024)

    @staticmethod
    def stop_one(process):
        if process.poll() is None:
            try:
                os.killpg(process.pid, signal.SIGTERM)
            except OSError:
                pass
            try:
                process.wait(timeout=5)
            except subprocess.TimeoutExpired:
                try:
                    os.killpg(process.pid, signal.SIGKILL)
                except OSError:
                    pass
                process.wait(timeout=5)

    def stop_all(self):
        for process in self.processes:
            self.stop_one(process)
        self.processes = []
        # Helpers the servers forked came back to us (a subreaper): reap them.
        for _ in range(200):
            try:
                pid, _status = os.waitpid(-1, os.WNOHANG)
            except ChildProcessError:
                break
            if pid == 0:
                time.sleep(0.02)
        shutil.rmtree(self.folder, ignore_errors=True)


def become_subreaper():
    """Processes the servers fork stay our children when a server ends."""
    try:
        import ctypes
        ctypes.CDLL(None, use_errno=True).prctl(36, 1, 0, 0, 0)  # PR_SET_CHILD_SUBREAPER
    except (OSError, AttributeError):
        pass


def on_signal(number, frame):
    raise SystemExit(128 + number)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--big-file", type=int, default=0, help="also serve big.bin of this many MB")
    parser.add_argument("--serve", help="write the variables here and wait")
    parser.add_argument("--lifetime", type=int, default=900, help="seconds the servers live at most")
    parser.add_argument("command", nargs=argparse.REMAINDER)
    args = parser.parse_args()
    command = args.command[1:] if args.command[:1] == ["--"] else args.command
    if not command and not args.serve:
        parser.error("a command or --serve is needed")

    # The trap: the servers stop however this program ends.
    for number in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP):
        signal.signal(number, on_signal)
    become_subreaper()
    servers = Servers(min(args.lifetime, 3600), args.big_file)
    try:
        servers.start_all()
        if args.serve:
            temp = args.serve + ".tmp"
            with open(temp, "w") as f:
                f.write("".join("%s=%s\n" % item for item in sorted(servers.env.items())))
            os.replace(temp, args.serve)
            end = time.monotonic() + servers.lifetime
            while time.monotonic() < end and not os.path.exists(args.serve + ".stop"):
                time.sleep(0.1)
            return 0
        env = dict(os.environ)
        env.update(servers.env)
        return subprocess.call(command, env=env)
    finally:
        servers.stop_all()
        if args.serve:
            for path in (args.serve, args.serve + ".stop"):
                try:
                    os.remove(path)
                except OSError:
                    pass


if __name__ == "__main__":
    sys.exit(main())
