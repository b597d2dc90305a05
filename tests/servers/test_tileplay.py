"""TileClient's scripted table: its bodies against the game's layouts, and
one game played through the play's handler, with the refusals."""

import os
import struct
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import tileplay as tp  # noqa: E402
from playfakes import FakeLink  # noqa: E402


class FakeRoom:
    """Table 1: robots 20001-20003 at chairs 0-2, the player at chair 3."""

    def __init__(self, connected_robot=False):
        self.seats = {(1, 0): 20001, (1, 1): 20002, (1, 2): 20003, (1, 3): 10001}
        self.links = {10001: object()}
        if connected_robot:
            self.links[20002] = object()


ME = {"id": 10001, "table": 1, "chair": 3}


class Layouts(unittest.TestCase):
    def test_sizes_and_offsets(self):
        start = tp.game_start(0x37, 0x0304, 3, 2, 0x20, 1, 0, [(1, 2), (3, 4), (5, 6), (7, 8)],
                              list(range(1, 14)), 0x0002, 3)
        self.assertEqual(88, len(start))
        self.assertEqual(0x37, start[0])
        self.assertEqual((0x0304, 3, 2), struct.unpack_from("<IHH", start, 4))
        self.assertEqual(0x20, start[12])
        self.assertEqual((1, 0), struct.unpack_from("<HH", start, 14))
        self.assertEqual(bytes([1, 2, 3, 4, 5, 6, 7, 8]), start[18:26])
        self.assertEqual(bytes(range(1, 14)) + b"\0", start[26:40])
        self.assertEqual((2, 3), struct.unpack_from("<HB", start, 82))
        self.assertEqual(b"\x02\x00\x41\x00", tp.out_card(2, 0x41))
        self.assertEqual(bytes([0x27, 0x40, 3, 0, 0xFF, 0xFF, 1, 0, 1, 0]),
                         tp.send_card(0x27, 0x40, 3, 0xFFFF, 1, 1))
        self.assertEqual(bytes([0, 0, 0x40, 0x27]), tp.operate_notify(0x40, 0x27))
        self.assertEqual(bytes([1, 0, 2, 0, 0x08, 0x27, 0, 0]), tp.operate_result(1, 2, 0x08, 0x27))
        self.assertEqual(16, len(tp.scene_free(3)))
        self.assertEqual(3, struct.unpack_from("<H", tp.scene_free(3), 8)[0])
        self.assertEqual(8, len(tp.game_status(tp.GS_FREE)))

    def test_game_end(self):
        hands = [[0x01] * 13, [], [0x11, 0x12], [0x21] * 14]
        end = tp.game_end(2, 0x27, [0, 0, 0, 1], (5, 6, 7), 1, 9, [-8, 0, -16, 24], hands)
        self.assertEqual(136, len(end))
        self.assertEqual((2, 0x27), struct.unpack_from("<HB", end, 4))
        self.assertEqual((0, 0, 0, 1), struct.unpack_from("<4I", end, 8))
        self.assertEqual((5, 6, 7), struct.unpack_from("<3I", end, 24))
        self.assertEqual((1, 9), (end[36], end[37]))
        self.assertEqual((-8, 0, -16, 24), struct.unpack_from("<4q", end, 40))
        self.assertEqual(bytes([13, 0, 2, 14]), end[72:76])
        self.assertEqual(bytes([0x11, 0x12]) + bytes(12), end[76 + 28:76 + 42])
        self.assertEqual(bytes([0x21] * 14), end[76 + 42:132])


class Games(unittest.TestCase):
    def setUp(self):
        self.play = tp.Play(None, {})
        self.link = FakeLink(7)
        self.room = FakeRoom()

    def handle(self, main, sub, data=b""):
        return self.play.handle(self.link, self.room, ME, main, sub, data)

    def start(self):
        self.assertTrue(self.handle(tp.MAIN_FRAME, tp.FRAME_OPTION, b"\0"))
        self.assertEqual([(101, 105, tp.game_status(0)), (101, 106, tp.scene_free(3))], self.link.take())
        self.assertTrue(self.handle(tp.MAIN_FRAME, tp.FRAME_READY))
        sent = self.link.take()
        self.assertEqual([(100, 100)], [(m, s) for m, s, _ in sent])
        self.assertEqual(bytes(tp.OWN_HAND), sent[0][2][26:40])
        self.assertEqual((3, 3), struct.unpack_from("<HH", sent[0][2], 8))

    def test_a_won_game(self):
        self.start()
        self.assertTrue(self.handle(100, tp.SUB_C_OUT_CARD, b"\x34"))
        sent = self.link.take()
        self.assertEqual([101, 102, 101, 102, 101, 102, 101, 104], [s for _, s, _ in sent])
        self.assertEqual(tp.out_card(3, 0x34), sent[0][2])
        self.assertEqual([tp.send_card(0, 0, r, 0xFFFF, r) for r in (0, 1, 2)], [sent[i][2] for i in (1, 3, 5)])
        self.assertEqual([0x35, 0x36, 0x27], [sent[i][2][2] for i in (2, 4, 6)])
        self.assertEqual(tp.operate_notify(tp.ACT_WIN, 0x27), sent[7][2])
        self.assertTrue(self.handle(100, tp.SUB_C_OPERATE_CARD, b"\x40\0\0\0"))
        sent = self.link.take()
        self.assertEqual([(100, 106)], [(m, s) for m, s, _ in sent])
        end = sent[0][2]
        self.assertEqual(2, struct.unpack_from("<H", end, 4)[0], "the robot that discarded the 7")
        self.assertEqual((0, 0, 0, 1), struct.unpack_from("<4I", end, 8))
        scores = struct.unpack_from("<4q", end, 40)
        self.assertEqual(0, sum(scores))
        self.assertGreater(scores[3], 0)
        self.assertIn("conn 7 tile game end", self.link.log.lines)
        # Over: the room answers what follows.
        self.assertIsNone(self.handle(100, tp.SUB_C_OUT_CARD, b"\x01"))

    def test_a_pass_then_a_self_draw_or_a_drawn_game(self):
        for request, ends in ((b"\x40\0\0\0", 3), (None, 0xFFFF)):
            self.setUp()
            self.start()
            self.handle(100, tp.SUB_C_OUT_CARD, b"\x34")
            self.link.take()
            self.assertTrue(self.handle(100, tp.SUB_C_OPERATE_CARD, b"\0\0\0\0"))
            sent = self.link.take()
            self.assertEqual([tp.send_card(0x27, tp.ACT_WIN, 3, 0xFFFF, 3)], [d for _, _, d in sent])
            if request is not None:
                self.handle(100, tp.SUB_C_OPERATE_CARD, request)
            else:
                self.handle(100, tp.SUB_C_OUT_CARD, b"\x27")
            sent = self.link.take()
            self.assertEqual(106, sent[-1][1])
            self.assertEqual(ends, struct.unpack_from("<H", sent[-1][2], 4)[0])

    def test_refusals_and_other_tables(self):
        self.start()
        cases = [
            (100, tp.SUB_C_OUT_CARD, b"\x34\x00", False),     # wrong size
            (100, tp.SUB_C_OPERATE_CARD, b"\x40", False),
            (101, tp.FRAME_OPTION, b"", False),
            (100, 9, b"", None),                            # not the play's
        ]
        for main, sub, data, expected in cases:
            self.assertIs(expected, self.handle(main, sub, data), (main, sub, data))
        # A tile he does not hold is refused and nothing is sent.
        self.assertTrue(self.handle(100, tp.SUB_C_OUT_CARD, b"\x29"))
        self.assertEqual([], self.link.take())
        self.assertTrue(any("refused" in line for line in self.link.log.lines))
        # With a connected user at the table the play stays out.
        self.room = FakeRoom(connected_robot=True)
        self.assertIsNone(self.handle(tp.MAIN_FRAME, tp.FRAME_READY))

    def test_turns_are_bounded(self):
        self.start()
        for _ in range(tp.MAX_TURNS):
            self.handle(100, tp.SUB_C_OUT_CARD, b"\x29")
        self.assertIsNone(self.handle(100, tp.SUB_C_OUT_CARD, b"\x34"))


if __name__ == "__main__":
    unittest.main()
