#!/usr/bin/env python3
"""The demo's local servers, started by scripts/run: the logon server on
127.0.0.1, 127.0.0.2 and 127.0.0.3 port 20103 (the lobby's default logon
hosts), the game server with the rooms it lists, on 127.0.0.1 ports 20110
and up, and the web site's "Download.aspx" on 127.0.0.1 port 80 (the lobby's
default download host), which redirects to a small signed installer of the
build (the test copy of the updater stand-in). Each server stops by itself
after a few hours."""

import os
import sys
import threading

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import gameserver  # noqa: E402
import logonserver  # noqa: E402
import webinfo  # noqa: E402
import zqserver  # noqa: E402

DEMO_HOURS = 4
WEB_PORT = 80


def download_site():
    """The routes of the demo's download page."""
    build = os.environ.get("BUILD_DIR") or os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "build")
    installer = os.path.join(build, "tests", "signing", "good.exe")
    return {"timeout": DEMO_HOURS * 3600, "stop_after": 0, "routes": [
        {"path": "/Download.aspx", "status": 302, "location": "/files/Setup.exe"},
        {"path": "/files/Setup.exe", "type": "application/octet-stream", "file": installer},
    ]}


def run_web(log):
    try:
        webinfo.serve(download_site(), log, WEB_PORT, None, max_timeout=DEMO_HOURS * 3600)
    except OSError as e:
        log.write("error %s" % e)


def main():
    log = zqserver.ServerLog(None, echo=True)
    servers = [
        threading.Thread(target=logonserver.run,
                         args=({"timeout": DEMO_HOURS * 3600}, log, logonserver.PORT), daemon=True),
        threading.Thread(target=gameserver.run,
                         args=({"timeout": DEMO_HOURS * 3600, "play": True}, log, logonserver.GAME_SERVER_FIRST_PORT),
                         daemon=True),
        threading.Thread(target=run_web, args=(webinfo.Log(None),), daemon=True),
    ]
    for server in servers:
        server.start()
    for server in servers:
        server.join(DEMO_HOURS * 3600 + 60)
    return 0


if __name__ == "__main__":
    sys.exit(main())
