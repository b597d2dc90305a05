"""The demo's entry starts the logon server, the game server and the
download site, each for the demo's hours."""

import os
import sys
import unittest
from unittest import mock

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import demo  # noqa: E402
import gameserver  # noqa: E402
import logonserver  # noqa: E402


class DemoTest(unittest.TestCase):
    def test_starts_every_server(self):
        started = []

        class FakeThread:
            def __init__(self, target, args=(), daemon=None):
                self.target, self.args = target, args

            def start(self):
                started.append((self.target, self.args))

            def join(self, timeout=None):
                pass

        with mock.patch.object(demo.threading, "Thread", FakeThread):
            self.assertEqual(0, demo.main())
        targets = [t for t, _ in started]
        self.assertEqual([logonserver.run, gameserver.run, demo.run_web], targets)
        self.assertEqual(logonserver.PORT, started[0][1][2])
        self.assertEqual(logonserver.GAME_SERVER_FIRST_PORT, started[1][1][2])
        for _, args in started[:2]:
            self.assertEqual(demo.DEMO_HOURS * 3600, args[0]["timeout"])


if __name__ == "__main__":
    unittest.main()
