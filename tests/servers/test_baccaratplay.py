"""The baccarat room's scripted play: the drawing table and the settlement,
the bodies byte for byte, a player's bets and banker requests with their
refusals, and a table's rounds run on its thread until they stop."""

import os
import struct
import sys
import threading
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import baccaratplay as bp  # noqa: E402
from playfakes import FakeLink, FakeLog  # noqa: E402


class FakeRoom:
    """Table 1 with bots at chairs 0 to 2 and the connected player1 at
    chair 5 (gold 50,000)."""

    def __init__(self):
        self.lock = threading.RLock()
        self.tables = 8
        self.users, self.seats, self.links = {}, {}, {}
        self.log = FakeLog()
        for i in range(3):
            self.add(20 + i, "玩家%04d" % (i + 1), 1, i, gold=90000)
        self.me = self.add(10001, "player1", 1, 5, gold=50000)
        self.link = FakeLink(1, self.log)
        self.links[10001] = self.link

    def add(self, uid, name, table, chair, gold):
        u = dict(id=uid, name=name, table=table, chair=chair, status=2, gold=gold, score=0)
        self.users[uid] = u
        self.seats[(table, chair)] = uid
        return u


def make_play(**cfg):
    room = FakeRoom()
    play = bp.Play(room, {"timeout": 60, "baccarat": dict({"seed": 7}, **cfg)})
    play.start = lambda run: "no thread"
    return room, play


def game(sent, sub):
    return [d for m, s, d in sent if m == bp.MAIN_GAME and s == sub]


class Rules(unittest.TestCase):
    def test_drawing_table(self):
        # cards in dealing order: player, banker, player, banker, then thirds
        cases = [
            ("natural 8 stands", [0x08, 0x02, 0x0D, 0x03], [0x08, 0x0D], [0x02, 0x03]),
            ("player 6 stands, banker 4 draws", [0x03, 0x02, 0x03, 0x02, 0x05], [0x03, 0x03], [0x02, 0x02, 0x05]),
            ("both stand on 6 and 7", [0x03, 0x04, 0x03, 0x03], [0x03, 0x03], [0x04, 0x03]),
            ("banker 3 stands on a third 8", [0x01, 0x01, 0x01, 0x02, 0x08], [0x01, 0x01, 0x08], [0x01, 0x02]),
            ("banker 3 draws on a third 4", [0x01, 0x01, 0x01, 0x02, 0x04, 0x09], [0x01, 0x01, 0x04],
             [0x01, 0x02, 0x09]),
            ("banker 6 draws on a third 6", [0x02, 0x03, 0x03, 0x03, 0x06, 0x01], [0x02, 0x03, 0x06],
             [0x03, 0x03, 0x01]),
            ("banker 5 stands on a third 3", [0x02, 0x02, 0x03, 0x03, 0x03], [0x02, 0x03, 0x03], [0x02, 0x03]),
        ]
        for name, cards, player, banker in cases:
            with self.subTest(name):
                it = iter(cards)
                self.assertEqual((player, banker), bp.deal(lambda: next(it)))

    def test_results_and_settlement(self):
        cases = [
            # player (A, 3) 4 against banker (2, 3) 5
            ([0x01, 0x03], [0x02, 0x03], {3}, (0, 0, 0, 4, 5)),
            # two nines beat 7: player, player king, player pair
            ([0x09, 0x19], [0x04, 0x03], {1, 4, 7}, (4, 1, 0, 8, 7)),
            # 6 against 6, king and queen differ: a plain tie
            ([0x06, 0x0D], [0x16, 0x0C], {2}, (0, 0, 0, 6, 6)),
            # the same values card by card: same-point tie
            ([0x06, 0x0D], [0x26, 0x3D], {2, 6}, (6, 0, 0, 6, 6)),
            # ten and jack are no pair
            ([0x0A, 0x0B], [0x01, 0x02], {3}, (0, 0, 0, 0, 3)),
        ]
        for player, banker, areas, record in cases:
            with self.subTest(player=player, banker=banker):
                self.assertEqual((areas, record), bp.results(player, banker))
        self.assertEqual((100 + 200 - 50, 200), bp.settle({1: 100, 4: 100, 3: 50}, {1, 4}))
        # a tie gives the player and banker stakes back and pays the tie 8 to 1
        self.assertEqual((800 - 30, 100 + 200 + 300), bp.settle({2: 100, 1: 200, 3: 300, 7: 30}, {2}))


class Requests(unittest.TestCase):
    def test_join_sends_status_scene_and_records(self):
        room, play = make_play(apply_condition=0, area_limit=1000000)
        table = play.table_of(room.me)
        table.records = [(0, 1, 0, 8, 3), (5, 0, 0, 2, 9)]
        self.assertTrue(play.handle(room.link, room, room.me, 101, 101, b"\0"))
        sent = room.link.take()
        self.assertEqual([(101, 105), (101, 106), (100, 106)], [(m, s) for m, s, _d in sent])
        self.assertEqual(bytes([0, 1, 0, 0, 1, 0, 0, 0]), sent[0][2])
        scene = sent[1][2]
        self.assertEqual(72, len(scene))
        self.assertEqual(50000, struct.unpack_from("<q", scene, 8)[0])            # own limit
        self.assertEqual(0xFFFF, struct.unpack_from("<H", scene, 16)[0])          # no player banker
        self.assertEqual(1, scene[40])                                            # the system banks
        self.assertEqual((0, 1000000), struct.unpack_from("<qq", scene, 48))      # condition, area limit
        self.assertEqual(bytes([0, 1, 0, 8, 3, 5, 0, 0, 2, 9]), sent[2][2])
        self.assertEqual("no thread", table.thread)
        # a wrong size is refused; away from a table the room answers
        self.assertFalse(play.handle(room.link, room, room.me, 101, 101, b""))
        room.me["table"] = bp.NO_TABLE
        self.assertIsNone(play.handle(room.link, room, room.me, 101, 101, b"\0"))

    def test_bets_accepted_and_refused(self):
        room, play = make_play(area_limit=30000)
        table = play.table_of(room.me)
        bet = lambda area, amount: play.handle(room.link, room, room.me, 100, 1, struct.pack("<B7xq", area, amount))
        self.assertTrue(bet(1, 1000))        # free time
        table.begin_betting()
        start = game(room.link.take(), bp.SUB_S_GAME_START)
        self.assertEqual([struct.pack("<H6xqqB7x", 0xFFFF, 0, 30000, table.left())], start)
        self.assertTrue(bet(1, 10000))
        self.assertTrue(bet(1, 10000))
        self.assertTrue(bet(9, 100))         # no such area
        self.assertTrue(bet(3, 20000))       # past the own limit of 30,000
        self.assertTrue(bet(3, 10000))
        sent = room.link.take()
        jetton = struct.pack("<HB5xqB7x", 5, 1, 10000, 0)
        self.assertEqual([(100, 101, jetton), (100, 101, jetton), (100, 107, bytes([9]) + b"\0" * 15),
                          (100, 107, bytes([3]) + b"\0" * 15), (100, 101, struct.pack("<HB5xqB7x", 5, 3, 10000, 0))],
                         sent)
        self.assertEqual(["phase", "ok", "ok", "area", "limit", "ok"],
                         [line.rsplit("-> ", 1)[1] for line in room.log.lines if "bet" in line])
        self.assertFalse(play.handle(room.link, room, room.me, 100, 1, b"\0" * 15))
        # the end settles the bets in the end body of the player
        table.end_game()
        end = game(room.link.take(), bp.SUB_S_GAME_END)
        self.assertEqual(1, len(end))
        self.assertEqual(64, len(end[0]))
        counts, cards = list(end[0][1:3]), list(end[0][3:9])
        player = cards[:counts[0]]
        banker = cards[3:3 + counts[1]]
        areas, _record = bp.results(player, banker)
        score, returned = bp.settle({1: 20000, 3: 10000}, areas)
        self.assertEqual((-score, 0, 0, score, returned), struct.unpack_from("<qqH6xqq", end[0], 16))
        self.assertEqual(50000 + score, room.me["gold"])
        # and the end scene says so
        scene = table.scene(room.me)
        self.assertEqual(232, len(scene))
        self.assertEqual((101,), struct.unpack_from("<B", scene, 225))
        self.assertEqual(bytes(end[0][1:9]), scene[152:160])
        self.assertEqual((score, returned), struct.unpack_from("<qq", scene, 200))
        # own bets in the area order tie, banker, player, ...
        self.assertEqual((0, 10000, 20000), struct.unpack_from("<qqq", scene, 64))

    def test_banker_queue_and_changes(self):
        room, play = make_play(banker_games=1)
        table = play.table_of(room.me)
        self.assertTrue(play.handle(room.link, room, room.me, 100, 2, b""))
        self.assertTrue(play.handle(room.link, room, room.me, 100, 2, b""))   # already queued
        self.assertEqual([(100, 103, b"\x05\x00")], room.link.take())
        self.assertTrue(play.handle(room.link, room, room.me, 100, 3, b""))
        self.assertEqual([(100, 108, struct.pack("<H", 5) + bp.name_field("player1"))], room.link.take())
        self.assertFalse(play.handle(room.link, room, room.me, 100, 3, b"\0"))
        # queued again, then the next free time makes the player the banker
        play.handle(room.link, room, room.me, 100, 2, b"")
        room.link.take()
        table.begin_free()
        sent = room.link.take()
        self.assertEqual([(100, 99), (100, 104)], [(m, s) for m, s, _d in sent])
        self.assertEqual(struct.pack("<H6xq", 5, 50000), sent[1][2])
        # the banker's bet is refused; giving up in free time hands the bank back
        table.begin_betting()
        room.link.take()
        play.handle(room.link, room, room.me, 100, 1, struct.pack("<B7xq", 1, 100))
        self.assertEqual([(100, 107, bytes([1]) + b"\0" * 15)], room.link.take())
        table.status = bp.GS_FREE
        play.handle(room.link, room, room.me, 100, 3, b"")
        self.assertEqual([(100, 104, struct.pack("<H6xq", 0xFFFF, 0))], room.link.take())

    def test_robot_bets_from_seated_bots(self):
        room, play = make_play()
        table = play.table_of(room.me)
        table.begin_betting()
        room.link.take()
        for _ in range(20):
            table.robot_bet()
        for data in game(room.link.take(), bp.SUB_S_PLACE_JETTON):
            chair, area, amount, robot = struct.unpack("<HB5xqB7x", data)
            self.assertIn(chair, (0, 1, 2))
            self.assertTrue(1 <= area <= 8)
            self.assertIn(amount, bp.ROBOT_AMOUNTS)
            self.assertEqual(1, robot)


class Rounds(unittest.TestCase):
    def test_table_runs_its_rounds_and_stops(self):
        room = FakeRoom()
        play = bp.Play(room, {"timeout": 30, "baccarat": {"free": 0.5, "bet": 1.2, "end": 0.5, "rounds": 2,
                                                          "seed": 3}})
        with room.lock:
            self.assertTrue(play.handle(room.link, room, room.me, 101, 101, b"\0"))
        table = play.tables[1]
        thread = table.thread
        thread.join(20)
        self.assertFalse(thread.is_alive())
        subs = [s for m, s, _d in room.link.sent if m == bp.MAIN_GAME and s != bp.SUB_S_PLACE_JETTON]
        # the two bots queued, then free (the first of them takes the bank
        # for three games), two rounds
        self.assertEqual([106, 103, 103, 99, 104, 100, 102, 99, 100, 102, 99], subs)
        self.assertIsNone(table.thread)
        self.assertTrue(any("stops after 2 rounds" in line for line in room.log.lines))

    def test_table_stops_when_its_player_goes(self):
        room = FakeRoom()
        play = bp.Play(room, {"timeout": 30, "baccarat": {"free": 5, "seed": 3}})
        with room.lock:
            play.handle(room.link, room, room.me, 101, 101, b"\0")
        thread = play.tables[1].thread
        time.sleep(0.2)
        with room.lock:
            room.link.closed = True
        thread.join(5)
        self.assertFalse(thread.is_alive())


if __name__ == "__main__":
    unittest.main()
