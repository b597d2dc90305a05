#!/usr/bin/env python3
"""The demo's local servers, started by scripts/run: the logon server on
127.0.0.1, 127.0.0.2 and 127.0.0.3 port 20103 (the lobby's default logon
hosts) and the game server with the rooms it lists, on 127.0.0.1 ports
20110 and up. Each server stops by itself after a few hours."""

import os
import sys
import threading

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import gameserver  # noqa: E402
import logonserver  # noqa: E402
import zqserver  # noqa: E402

DEMO_HOURS = 4


def main():
    log = zqserver.ServerLog(None, echo=True)
    servers = [
        threading.Thread(target=logonserver.run,
                         args=({"timeout": DEMO_HOURS * 3600}, log, logonserver.PORT), daemon=True),
        threading.Thread(target=gameserver.run,
                         args=({"timeout": DEMO_HOURS * 3600}, log, logonserver.GAME_SERVER_FIRST_PORT),
                         daemon=True),
    ]
    for server in servers:
        server.start()
    for server in servers:
        server.join(DEMO_HOURS * 3600 + 60)
    return 0


if __name__ == "__main__":
    sys.exit(main())
