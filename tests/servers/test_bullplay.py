"""The ox game's scripted betting table: the rules it settles with, the
phases of a game as the bytes each player gets, the bets and banker
requests, the refusals, and the table's worker over a real room."""

import os
import struct
import sys
import threading
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import bullplay as bp  # noqa: E402


class Recorder:
    def __init__(self):
        self.sent = []
        self.lines = []

    def send(self, uid, sub, body):
        self.sent.append((uid, sub, bytes(body)))

    def log(self, line):
        self.lines.append(line)

    def subs(self, uid=None):
        return [s for u, s, _b in self.sent if uid is None or u == uid]

    def take(self):
        out, self.sent = self.sent, []
        return out


def user(uid, chair, gold=1000000, name="player1"):
    return dict(id=uid, table=1, chair=chair, status=bp.USER_SEATED, gold=gold, name=name)


class FakeLink:
    def __init__(self, number=1):
        self.number = number
        self.closed = False
        self.sent = []
        self.log = self

    def send(self, main, sub, data=b""):
        self.sent.append((main, sub, bytes(data)))

    def write(self, line):
        self.sent.append(("log", line))


class FakeRoom:
    def __init__(self):
        self.lock = threading.RLock()
        self.users = {}
        self.links = {}
        self.broadcasts = []

    def broadcast(self, main, sub, data, skip=None):
        self.broadcasts.append((main, sub, bytes(data)))


class Rules(unittest.TestCase):
    def test_types(self):
        cases = [
            ([0x01, 0x09, 0x0A, 0x0B, 0x0C], 1, 14),   # ace 9 10 | J Q: ox-ox
            ([0x01, 0x11, 0x04, 0x0A, 0x1A], 1, 1),    # no three make ten
            ([0x01, 0x02, 0x03, 0x04, 0x05], 1, 7),    # ox 5
            ([0x0A, 0x0B, 0x0C, 0x0D, 0x1D], 0, 15),   # four faces
            ([0x0A, 0x0B, 0x0C, 0x0D, 0x1D], 1, 17),   # five tens under the low rule
            ([0x0B, 0x0C, 0x0D, 0x1D, 0x1B], 0, 16),   # five faces
        ]
        for cards, low, kind in cases:
            self.assertEqual(kind, bp.hand_type(cards, low), cards)

    def test_multiples_and_comparison(self):
        self.assertEqual(7, bp.multiple(9, [1, 2, 3, 4, 5], 0))
        self.assertEqual(2, bp.multiple(9, [1, 2, 3, 4, 5], 1))
        self.assertEqual(5, bp.multiple(14, [0x01, 0x09, 0x0A, 0x0B, 0x0C], 1))
        self.assertEqual(6, bp.multiple(17, [0x0A, 0x0B, 0x0C, 0x0D, 0x1D], 1))
        # both without an ox: the highest card decides, the multiple is 1
        self.assertEqual((True, 1), bp.area_wins([0x01, 0x11, 0x04, 0x0A, 0x2D], [0x01, 0x11, 0x04, 0x0A, 0x3D]))
        # ox 5 beats no ox and is paid by the winner's type
        self.assertEqual((False, 5), bp.area_wins([1, 2, 3, 4, 5], [0x01, 0x11, 0x04, 0x0A, 0x1A], 0))


class Phases(unittest.TestCase):
    def setUp(self):
        self.rec = Recorder()
        self.table = bp.Table(1, {"free": 2, "bet": 5, "end": 10, "games": 2, "robot_bets": 3, "seed": 1,
                                  "banker_games": 1}, __import__("random").Random(3))
        self.me = user(10001, 5)
        self.table.joined = {10001: 5}
        self.users = {5: self.me, 0: user(20001, 0, 50000, "玩家0001"), 1: user(20002, 1, 60000, "玩家0002")}
        self.robots = [0, 1]
        self.now = 100.0
        self.table.phase_end = self.now + 2

    def step(self, seconds):
        self.now += seconds
        return self.table.step(self.rec.send, self.users, self.robots, self.now, self.rec.log)

    def test_free_scene_then_betting_end_and_free(self):
        status, scene = self.table.scene(self.me, self.now)
        self.assertEqual(bytes([0, 1, 0, 0, 1, 0, 0, 0]), status)
        self.assertEqual(96, len(scene))
        self.assertEqual(struct.pack("<BB6xqHH", 1, 2, 1000000, 0xFFFF, 0), scene[:20])
        self.assertEqual(1, scene[40])

        self.assertTrue(self.step(2))
        sent = self.rec.take()
        # the robots join the queue, then the start with the own limit and real chairs
        self.assertEqual([(10001, bp.SUB_S_APPLY_BANKER, b"\0\0"), (10001, bp.SUB_S_APPLY_BANKER, b"\1\0")],
                         sent[:2])
        uid, sub, body = sent[2]
        self.assertEqual((10001, bp.SUB_S_GAME_START, 432), (uid, sub, len(body)))
        real = [0] * 100
        real[5] = 1
        self.assertEqual(bp.GAME_START.pack(0xFFFF, bp.SYSTEM_BANKER_SCORE, 1000000, 5, 0, *real), body)

        # the own bet is told to the table; the robots' bets come with the robot byte
        self.assertEqual("ok", self.table.place(self.rec.send, 10001, 5, self.me, 2, 1000))
        self.assertEqual([(10001, bp.SUB_S_PLACE_JETTON, bytes.fromhex("050002") + bytes(5) +
                           struct.pack("<q", 1000) + bytes(8))], self.rec.take())
        self.assertTrue(self.step(6))
        sent = self.rec.take()
        robot = [b for _u, s, b in sent if s == bp.SUB_S_PLACE_JETTON]
        self.assertEqual(3, len(robot))
        self.assertTrue(all(b[16] == 1 and struct.unpack_from("<H", b)[0] in (0, 1) for b in robot))
        end = [b for _u, s, b in sent if s == bp.SUB_S_GAME_END]
        self.assertEqual(1, len(end))
        body = end[0]
        self.assertEqual(10, body[0])
        cards = list(body[1:26])
        self.assertEqual(25, len(set(cards)))
        won, times = bp.area_wins(cards[0:5], cards[10:15], 1)
        results = struct.unpack_from("<4q", body, 32)
        self.assertEqual(1000 * times if won else -1000 * times, results[1])
        self.assertEqual((0, 0, 0), (results[0], results[2], results[3]))
        self.assertIn(body[27], cards)
        self.assertEqual([], [b for _u, s, b in sent if s == bp.SUB_S_SEND_RECORD])
        self.assertEqual(1, len(self.table.records))
        self.assertEqual(int(won), self.table.records[0][2])   # area 2 stands third

        # the scene of the end phase carries the hands and the own bets
        _status, scene = self.table.scene(self.me, self.now)
        self.assertEqual(656, len(scene))
        self.assertEqual(bytes(cards), scene[512:537])
        self.assertEqual(1000, struct.unpack_from("<q", scene, 48 + 16)[0])
        self.assertEqual((10, bp.GS_GAME_END), (scene[616], scene[617]))

        # the free phase: the first queued robot takes the bank
        self.assertTrue(self.step(10))
        self.assertEqual([(10001, bp.SUB_S_GAME_FREE, b"\2"), (10001, bp.SUB_S_CHANGE_BANKER,
                                                                bp.CHANGE_BANKER.pack(0, 50000))], self.rec.take())
        self.assertEqual(0, self.table.banker)
        # the robot banker does not bet; after its one game the next one follows
        self.assertTrue(self.step(2))
        self.assertTrue(self.step(6))
        bettors = {struct.unpack_from("<H", b)[0] for _u, s, b in self.rec.take() if s == bp.SUB_S_PLACE_JETTON}
        self.assertEqual({1}, bettors)
        self.assertTrue(self.step(10))
        self.assertEqual((10001, bp.SUB_S_CHANGE_BANKER, bp.CHANGE_BANKER.pack(1, 60000)), self.rec.take()[1])
        # two games played: the table stops by itself
        self.assertFalse(self.step(2))
        self.assertFalse(self.step(2))
        self.assertIn("bull table=1 done games=2", self.rec.lines)

    def test_refusals(self):
        self.step(2)
        self.rec.take()
        cases = [
            (3, 166667, "refused"),  # x 6 (the highest multiple) is above the limit of 1,000,000
            (3, 100000, "ok"),
            (3, 70000, "refused"),   # 170,000 x 6 is above the limit
            (1, 66666, "ok"),
        ]
        for area, amount, word in cases:
            self.assertEqual(word, self.table.place(self.rec.send, 10001, 5, self.me, area, amount), amount)
        refusals = [b for _u, s, b in self.rec.sent if s == bp.SUB_S_PLACE_JETTON_FAIL]
        self.assertEqual([struct.pack("<HB5xq", 5, 3, 166667), struct.pack("<HB5xq", 5, 3, 70000)], refusals)
        self.step(6)
        self.assertEqual("refused", self.table.place(self.rec.send, 10001, 5, self.me, 2, 100))

    def test_banker_queue_requests(self):
        self.assertEqual("queued", self.table.apply(self.rec.send, 5, self.me))
        self.assertEqual("refused", self.table.apply(self.rec.send, 5, self.me))
        self.assertEqual("left", self.table.cancel(self.rec.send, 5, self.me))
        self.assertEqual("not queued", self.table.cancel(self.rec.send, 5, self.me))
        self.assertEqual([(10001, bp.SUB_S_APPLY_BANKER, b"\5\0"),
                          (10001, bp.SUB_S_CANCEL_BANKER, "player1".encode("utf-16-le").ljust(64, b"\0"))],
                         self.rec.take())
        # the player takes the bank at a free phase and gives it up at the next
        self.table.apply(self.rec.send, 5, self.me)
        self.table.banker_games = 5
        self.table.queue = [5]
        self.table.start_free(self.rec.send, self.users, self.now, self.rec.log)
        self.assertEqual(5, self.table.banker)
        self.assertEqual("quits", self.table.cancel(self.rec.send, 5, self.me))
        self.rec.take()
        self.table.start_free(self.rec.send, self.users, self.now, self.rec.log)
        self.assertEqual([(10001, bp.SUB_S_GAME_FREE, b"\2"),
                          (10001, bp.SUB_S_CHANGE_BANKER, bp.CHANGE_BANKER.pack(0xFFFF, 0))], self.rec.take())


class Requests(unittest.TestCase):
    def setUp(self):
        self.room = FakeRoom()
        self.play = bp.Play(self.room, {"timeout": 5, "bull": {"free": 30}})
        self.me = user(10001, 5)
        self.link = FakeLink()
        self.room.users[10001] = self.me
        self.room.links[10001] = self.link

    def test_join_sends_status_and_scene_and_the_player_plays(self):
        self.assertTrue(self.play.handle(self.link, self.room, self.me, bp.MAIN_FRAME, bp.FRAME_OPTION, b"\1"))
        frames = [(m, s) for m, s, *_ in [x for x in self.link.sent if x[0] != "log"]]
        self.assertEqual([(bp.MAIN_FRAME, bp.FRAME_GAME_STATUS), (bp.MAIN_FRAME, bp.FRAME_GAME_SCENE)], frames)
        self.assertEqual([(bp.MAIN_USER, bp.USER_STATUS, bp.STATUS.pack(10001, 1, 5, bp.USER_PLAYING))],
                         self.room.broadcasts)
        self.play.tables[1].done = True

    def test_sizes_and_unknown_messages(self):
        self.play.handle(self.link, self.room, self.me, bp.MAIN_FRAME, bp.FRAME_OPTION, b"\1")
        self.play.tables[1].done = True
        cases = [
            (bp.MAIN_GAME, bp.SUB_C_PLACE_JETTON, bytes(15), False),
            (bp.MAIN_GAME, bp.SUB_C_APPLY_BANKER, b"\0", False),
            (bp.MAIN_GAME, bp.SUB_C_CONTROL, bytes(20), False),
            (bp.MAIN_FRAME, bp.FRAME_OPTION, b"", False),
            (bp.MAIN_GAME, 77, b"", None),
            (bp.MAIN_FRAME, 107, b"", None),
            (bp.MAIN_GAME, bp.SUB_C_PLACE_JETTON, bp.PLACE_REQUEST.pack(1, 100), True),
        ]
        for main, sub, data, answer in cases:
            self.assertEqual(answer, self.play.handle(self.link, self.room, self.me, main, sub, data), (main, sub))
        # a bet outside the betting phase is refused with its bytes
        self.assertIn((bp.MAIN_GAME, bp.SUB_S_PLACE_JETTON_FAIL, struct.pack("<HB5xq", 5, 1, 100)), self.link.sent)

    def test_a_joining_game_gets_the_records(self):
        self.play.handle(self.link, self.room, self.me, bp.MAIN_FRAME, bp.FRAME_OPTION, b"\1")
        table = self.play.tables[1]
        table.records = [b"\1\0\0\1", b"\0\1\1\0"]
        self.link.sent = []
        self.play.join(self.link, self.me, 1)
        game = [x for x in self.link.sent if x[0] == bp.MAIN_GAME]
        self.assertEqual([(bp.MAIN_GAME, bp.SUB_S_SEND_RECORD, b"\1\0\0\1\0\1\1\0")], game)
        self.play.tables[1].done = True

    def test_control_reply(self):
        self.play.handle(self.link, self.room, self.me, bp.MAIN_FRAME, bp.FRAME_OPTION, b"\1")
        self.play.tables[1].done = True
        request = bytes([1, 3, 3, 1, 0, 1, 0]) + bytes(14)
        self.assertTrue(self.play.handle(self.link, self.room, self.me, bp.MAIN_GAME, bp.SUB_C_CONTROL, request))
        self.assertEqual((bp.MAIN_GAME, bp.SUB_S_CONTROL_REPLY, bytes([1, 2, 3, 3, 1, 0, 1, 0]) + bytes(14)),
                         self.link.sent[-1])


class OverTheRoom(unittest.TestCase):
    """The game server with "play": a seated player's game joins and gets
    the phases in order; his bet comes back to him."""

    def test_a_game_over_the_room(self):
        import test_gameserver as tg
        server = tg.Server({"kinds": [bp.KIND_ID], "play": True, "timeout": 20,
                            "bull": {"free": 1, "bet": 2, "end": 1, "games": 1, "robot_bets": 2, "seed": 5}})
        client = tg.Client(server.ports[0])
        try:
            client.enter(tg.PLAYER1)
            client.send(2, 1, tg.gs.sit_request(1, 10))
            client.until(2, 7)
            client.send(bp.MAIN_FRAME, bp.FRAME_OPTION, b"\1")
            packets = client.until(bp.MAIN_GAME, bp.SUB_S_GAME_START)
            heads = [h for h in tg.heads(packets) if h[0] in (bp.MAIN_FRAME, bp.MAIN_GAME)]
            self.assertEqual([(101, 105), (101, 106), (100, 103), (100, 103), (100, 100)], heads)
            client.send(bp.MAIN_GAME, bp.SUB_C_PLACE_JETTON, bp.PLACE_REQUEST.pack(4, 1000))
            packets = client.until(bp.MAIN_GAME, bp.SUB_S_GAME_FREE, 8000)
            own = [p.data for p in packets if (p.main, p.sub) == (100, 101) and p.data[16] == 0]
            self.assertEqual([bp.PLACE_JETTON.pack(10, 4, 1000, 0)], own)
            subs = [p.sub for p in packets if p.main == bp.MAIN_GAME]
            self.assertEqual([102, 99], [s for s in subs if s != 101])
            self.assertTrue(server.wait_for("bull table=1 done games=1", 5000))
            self.assertEqual([], server.errors())
        finally:
            client.close()
            server.close()


if __name__ == "__main__":
    unittest.main()
