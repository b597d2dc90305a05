"""The baccarat room's scripted play (kind 30): a betting table per table
that a connected player sits at or looks on.

A table runs rounds on a thread of its own while a connected user is at it:
free time (SUB_S_GAME_FREE 99; the banker changes here, SUB_S_CHANGE_BANKER
104), betting (SUB_S_GAME_START 100, each player with his own betting limit,
then robot bets SUB_S_PLACE_JETTON 101 from the room's seated bots), and the
deal (SUB_S_GAME_END 102: the cards by the drawing table, each player's
score and returned stake, the banker's). Players' bets (SUB_C_PLACE_JETTON
1) are checked against the phase, the bank, the own limit and the area
limit and shown to the table, or refused with SUB_S_PLACE_JETTON_FAIL 107;
the banker queue takes SUB_C_APPLY_BANKER 2 (SUB_S_APPLY_BANKER 103) and
SUB_C_CANCEL_BANKER 3 (SUB_S_CANCEL_BANKER 108, or giving up the bank at the
next free time). The game option (frame 101/101) is answered with the game
status (101/105), the scene (101/106: tagStatusFree or tagStatusPlay) and
the table's record of past games (SUB_S_SEND_RECORD 106). Every body is laid
out as the baccarat protocol fixes it, little-endian with its padding.

Scenario keys (all optional), "baccarat": {"free": s, "bet": s, "end": s,
"rounds": n, "robots": bool (robot bets), "queue_bots": bool (two bots join the
banker queue when the table starts), "seed": n, "apply_condition": n,
"area_limit": n, "banker_games": n}. A table's thread stops after "rounds"
rounds (default 200), at the scenario's timeout, or once nobody connected is
at the table.
"""

import random
import struct
import threading
import time

KIND_ID = 30

MAIN_GAME, MAIN_FRAME = 100, 101
FRAME_OPTION, FRAME_GAME_STATUS, FRAME_GAME_SCENE = 101, 105, 106

GS_FREE, GS_BETTING, GS_GAME_END = 0, 100, 101

SUB_S_GAME_FREE = 99
SUB_S_GAME_START = 100
SUB_S_PLACE_JETTON = 101
SUB_S_GAME_END = 102
SUB_S_APPLY_BANKER = 103
SUB_S_CHANGE_BANKER = 104
SUB_S_SEND_RECORD = 106
SUB_S_PLACE_JETTON_FAIL = 107
SUB_S_CANCEL_BANKER = 108

SUB_C_PLACE_JETTON = 1
SUB_C_APPLY_BANKER = 2
SUB_C_CANCEL_BANKER = 3

NO_CHAIR = 0xFFFF
NO_TABLE = 0xFFFF
USER_LOOKON = 4

# Areas: 1 player, 2 tie, 3 banker, 4 player king, 5 banker king, 6
# same-point tie, 7 player pair, 8 banker pair. Per-area arrays of the
# records stand in this order.
AREA_ORDER = (2, 3, 1, 6, 5, 4, 7, 8)
# What a winning area pays per coin, besides the stake back.
ODDS = {1: 1, 2: 8, 3: 1, 4: 2, 5: 2, 6: 32, 7: 11, 8: 11}
ROBOT_AMOUNTS = (100, 1000, 1000, 10000, 10000, 100000, 500, 5000000)

FREE = struct.Struct("<B")
START = struct.Struct("<H6xqqB7x")
JETTON = struct.Struct("<HB5xqB7x")
END = struct.Struct("<B2B6B7xqqH6xqqq")
APPLY = struct.Struct("<H")
CHANGE = struct.Struct("<H6xq")
RECORD = struct.Struct("<5B")
FAIL = struct.Struct("<B15x")
CANCEL = struct.Struct("<H64s")
BET_REQUEST = struct.Struct("<B7xq")
GAME_STATUS = struct.Struct("<BB2xi")
STATUS_FREE = struct.Struct("<B7xqHH4xqqB7xqq8x")
STATUS_PLAY = struct.Struct("<8q8qqqq2B6BHH4xqqB7xqqqqBB6x")
MAX_RECORDS = 30

assert (FREE.size, START.size, JETTON.size, END.size, CHANGE.size, FAIL.size, CANCEL.size) == (1, 32, 24, 64, 16, 16,
                                                                                               66)
assert (STATUS_FREE.size, STATUS_PLAY.size, BET_REQUEST.size, GAME_STATUS.size) == (72, 232, 16, 8)


def name_field(name):
    """WCHAR[32], terminated inside."""
    data = name.encode("utf-16-le")[:62]
    return data + b"\0" * (64 - len(data))


# ---- the rules ----

def pip(card):
    value = card & 0x0F
    return value if value < 10 else 0


def total(cards):
    return sum(pip(c) for c in cards) % 10


def deal(draw):
    """(player cards, banker cards) by the drawing table; draw() gives the
    next card byte."""
    p1, b1, p2, b2 = draw(), draw(), draw(), draw()
    player, banker = [p1, p2], [b1, b2]
    p, b = total(player), total(banker)
    if p >= 8 or b >= 8:
        return player, banker
    third = None
    if p <= 5:
        third = draw()
        player.append(third)
    if third is None:
        if b <= 5:
            banker.append(draw())
    else:
        t = pip(third)
        if b <= 2 or (b == 3 and t != 8) or (b == 4 and 2 <= t <= 7) or (b == 5 and 4 <= t <= 7) or \
                (b == 6 and t in (6, 7)):
            banker.append(draw())
    return player, banker


def results(player, banker):
    """(winning areas, record fields (king, player pair, banker pair, P, B))."""
    p, b = total(player), total(banker)
    king = 0
    if p == b:
        areas = {2}
        if len(player) == len(banker) and all((x & 0x0F) == (y & 0x0F) for x, y in zip(player, banker)):
            king = 6
    elif p < b:
        areas = {3}
        king = 5 if b >= 8 else 0
    else:
        areas = {1}
        king = 4 if p >= 8 else 0
    if king:
        areas.add(king)
    ppair = 1 if (player[0] & 0x0F) == (player[1] & 0x0F) else 0
    bpair = 1 if (banker[0] & 0x0F) == (banker[1] & 0x0F) else 0
    if ppair:
        areas.add(7)
    if bpair:
        areas.add(8)
    return areas, (king, ppair, bpair, p, b)


def settle(bets, areas):
    """(score, returned stake) of one player's bets {area: amount}: a
    winning area pays its odds and gives the stake back, a tie gives the
    player and banker stakes back, the rest is lost."""
    score = returned = 0
    tie = 2 in areas
    for area, amount in bets.items():
        if area in areas:
            score += amount * ODDS[area]
            returned += amount
        elif tie and area in (1, 3):
            returned += amount
        else:
            score -= amount
    return score, returned


def hand_fields(player, banker):
    cards = list(player) + [0] * (3 - len(player)) + list(banker) + [0] * (3 - len(banker))
    return [len(player), len(banker)] + cards


# ---- one table ----

class Table:
    """One table's game; every field is guarded by the room's lock."""

    def __init__(self, play, number):
        self.play, self.number = play, number
        self.status = GS_FREE
        self.phase_end = time.monotonic()
        self.banker = NO_CHAIR
        self.banker_games = 0
        self.banker_total = 0
        self.banker_quits = False
        self.queue = []            # chairs in the banker queue
        self.bets = {}             # chair -> {area: amount}
        self.area_totals = dict.fromkeys(range(1, 9), 0)
        self.limits = {}           # chair -> own betting limit of this game
        self.hand = None           # (player, banker) once dealt
        self.end_scores = {}       # chair -> (score, returned)
        self.end_banker = 0
        self.records = []
        self.thread = None
        self.rounds = 0

    # -- who is here

    def links(self):
        room = self.play.room
        out = []
        for uid, link in list(room.links.items()):
            u = room.users.get(uid)
            if u is not None and u["table"] == self.number and not link.closed:
                out.append((u, link))
        return out

    def user_at(self, chair):
        room = self.play.room
        uid = room.seats.get((self.number, chair))
        return room.users.get(uid) if uid is not None else None

    def bots(self):
        room = self.play.room
        return [room.users[uid] for (t, c), uid in sorted(room.seats.items())
                if t == self.number and uid in room.users and uid not in room.links]

    def send_all(self, sub, data):
        for _u, link in self.links():
            self.play.send(link, MAIN_GAME, sub, data)

    def left(self):
        return max(0, min(255, int(round(self.phase_end - time.monotonic()))))

    def banker_score(self):
        u = self.user_at(self.banker) if self.banker != NO_CHAIR else None
        return u["gold"] if u is not None else 0

    def own_limit(self, u):
        return max(0, min(u["gold"], self.play.area_limit))

    # -- the scene of one user

    def scene(self, u):
        chair = u["chair"] if u["status"] != USER_LOOKON else NO_CHAIR
        system = 1 if self.banker == NO_CHAIR else 0
        limit = self.limits.get(chair, self.own_limit(u))
        if self.status == GS_FREE:
            return STATUS_FREE.pack(self.left(), limit, self.banker, self.banker_games, self.banker_total,
                                    self.banker_score(), system, self.play.apply_condition, self.play.area_limit)
        own = self.bets.get(chair, {})
        fields = hand_fields(*self.hand) if self.status == GS_GAME_END and self.hand else [0] * 8
        score, returned = self.end_scores.get(chair, (0, 0)) if self.status == GS_GAME_END else (0, 0)
        banker_end = self.end_banker if self.status == GS_GAME_END else 0
        return STATUS_PLAY.pack(*[self.area_totals[a] for a in AREA_ORDER], *[own.get(a, 0) for a in AREA_ORDER],
                                limit, self.play.apply_condition, self.play.area_limit, *fields, self.banker,
                                self.banker_games, self.banker_total, self.banker_score(), system, banker_end,
                                score, returned, 0, self.left(), self.status)

    def join(self, u, link):
        self.play.send(link, MAIN_FRAME, FRAME_GAME_STATUS, GAME_STATUS.pack(self.status, 1, 1))
        self.play.send(link, MAIN_FRAME, FRAME_GAME_SCENE, self.scene(u))
        self.play.send(link, MAIN_GAME, SUB_S_SEND_RECORD, b"".join(RECORD.pack(*r) for r in self.records))
        for chair in self.queue:
            self.play.send(link, MAIN_GAME, SUB_S_APPLY_BANKER, APPLY.pack(chair))
        if self.thread is None:
            self.thread = self.play.start(self.run)

    # -- the phases (called with the room's lock held)

    def begin_free(self):
        self.status = GS_FREE
        self.phase_end = time.monotonic() + self.play.times["free"]
        self.bets, self.limits, self.hand, self.end_scores = {}, {}, None, {}
        self.area_totals = dict.fromkeys(range(1, 9), 0)
        self.send_all(SUB_S_GAME_FREE, FREE.pack(self.left()))
        self.change_banker_if_due()

    def change_banker_if_due(self):
        banker_gone = self.banker != NO_CHAIR and self.user_at(self.banker) is None
        due = self.banker_quits or banker_gone or (self.banker != NO_CHAIR and
                                                   self.banker_games >= self.play.banker_games and self.queue)
        if self.banker == NO_CHAIR and self.queue:
            due = True
        if not due:
            return
        new = NO_CHAIR
        while self.queue:
            chair = self.queue.pop(0)
            if self.user_at(chair) is not None:
                new = chair
                break
        self.banker, self.banker_games, self.banker_total, self.banker_quits = new, 0, 0, False
        self.send_all(SUB_S_CHANGE_BANKER, CHANGE.pack(new, self.banker_score()))
        self.play.log_line("baccarat table=%d banker=%d" % (self.number, new))

    def begin_betting(self):
        self.status = GS_BETTING
        self.phase_end = time.monotonic() + self.play.times["bet"]
        for u, link in self.links():
            limit = self.own_limit(u) if u["status"] != USER_LOOKON else 0
            if u["status"] != USER_LOOKON:
                self.limits[u["chair"]] = limit
            self.play.send(link, MAIN_GAME, SUB_S_GAME_START,
                           START.pack(self.banker, self.banker_score(), limit, self.left()))

    def robot_bet(self):
        bots = [b for b in self.bots() if b["chair"] != self.banker]
        if not bots:
            return
        rng = self.play.rng
        bot = rng.choice(bots)
        area = rng.choice((1, 1, 3, 3, 2, 4, 5, 6, 7, 8))
        amount = rng.choice(ROBOT_AMOUNTS)
        if self.area_totals[area] + amount > self.play.area_limit:
            return
        self.area_totals[area] += amount
        self.send_all(SUB_S_PLACE_JETTON, JETTON.pack(bot["chair"], area, amount, 1))

    def end_game(self):
        rng = self.play.rng
        self.status = GS_GAME_END
        self.phase_end = time.monotonic() + self.play.times["end"]
        player, banker = deal(lambda: (rng.randrange(4) << 4) | rng.randrange(1, 14))
        self.hand = (player, banker)
        areas, record = results(player, banker)
        self.records = (self.records + [record])[-MAX_RECORDS:]
        banker_end = 0
        for chair, bets in self.bets.items():
            score, returned = settle(bets, areas)
            self.end_scores[chair] = (score, returned)
            banker_end -= score
            u = self.user_at(chair)
            if u is not None:
                u["gold"] += score
        self.end_banker = banker_end
        if self.banker != NO_CHAIR:
            self.banker_games += 1
            self.banker_total += banker_end
            u = self.user_at(self.banker)
            if u is not None:
                u["gold"] += banker_end
        fields = hand_fields(player, banker)
        for u, link in self.links():
            chair = u["chair"] if u["status"] != USER_LOOKON else NO_CHAIR
            score, returned = self.end_scores.get(chair, (0, 0))
            self.play.send(link, MAIN_GAME, SUB_S_GAME_END,
                           END.pack(self.left(), *fields, banker_end, self.banker_total, self.banker_games, score,
                                    returned, 0))
        self.play.log_line("baccarat table=%d end player=%s banker=%s areas=%s"
                           % (self.number, ",".join("%02x" % c for c in player),
                              ",".join("%02x" % c for c in banker), ",".join(str(a) for a in sorted(areas))))

    def queue_bots(self):
        """Two bots join the banker queue when a table starts."""
        for bot in self.bots()[:2]:
            if bot["chair"] not in self.queue:
                self.queue.append(bot["chair"])
                self.send_all(SUB_S_APPLY_BANKER, APPLY.pack(bot["chair"]))

    # -- requests of a player (the room's lock held)

    def place(self, link, u, data):
        area, amount = BET_REQUEST.unpack(data)
        chair = u["chair"]
        spent = sum(self.bets.get(chair, {}).values())
        refusal = None
        if u["status"] == USER_LOOKON:
            refusal = "lookon"
        elif self.status != GS_BETTING:
            refusal = "phase"
        elif not 1 <= area <= 8 or amount <= 0:
            refusal = "area"
        elif chair == self.banker:
            refusal = "banker"
        elif spent + amount > self.limits.get(chair, 0):
            refusal = "limit"
        elif self.area_totals[area] + amount > self.play.area_limit:
            refusal = "area limit"
        link.log.write("conn %d baccarat bet area=%d amount=%d data=%s -> %s"
                       % (link.number, area, amount, data.hex(), refusal or "ok"))
        if refusal is not None:
            self.play.send(link, MAIN_GAME, SUB_S_PLACE_JETTON_FAIL, FAIL.pack(area))
            return
        self.bets.setdefault(chair, {})
        self.bets[chair][area] = self.bets[chair].get(area, 0) + amount
        self.area_totals[area] += amount
        self.send_all(SUB_S_PLACE_JETTON, JETTON.pack(chair, area, amount, 0))

    def apply(self, link, u):
        chair = u["chair"]
        ok = u["status"] != USER_LOOKON and chair != self.banker and chair not in self.queue and \
            u["score"] >= self.play.apply_condition
        link.log.write("conn %d baccarat apply chair=%d -> %s" % (link.number, chair, "ok" if ok else "ignored"))
        if ok:
            self.queue.append(chair)
            self.send_all(SUB_S_APPLY_BANKER, APPLY.pack(chair))

    def cancel(self, link, u):
        chair = u["chair"]
        if chair in self.queue and u["status"] != USER_LOOKON:
            self.queue.remove(chair)
            what = "left the queue"
            self.send_all(SUB_S_CANCEL_BANKER, CANCEL.pack(chair, name_field(u["name"])))
        elif chair == self.banker and u["status"] != USER_LOOKON:
            what = "gives up the bank"
            if self.status == GS_FREE:
                self.banker_quits = True
                self.change_banker_if_due()
            else:
                self.banker_quits = True
        else:
            what = "ignored"
        link.log.write("conn %d baccarat cancel chair=%d -> %s" % (link.number, chair, what))

    # -- the thread

    def run(self):
        play, room = self.play, self.play.room
        with room.lock:
            if play.queue_bots:
                self.queue_bots()
            self.begin_free()
        for _ in range(play.max_rounds):
            if not self.wait_phase():
                break
            with room.lock:
                self.begin_betting()
            bets = 0
            while time.monotonic() < self.phase_end - 0.5 and time.monotonic() < play.deadline and bets < 200:
                time.sleep(0.4)
                with room.lock:
                    if play.robots and play.rng.random() < 0.6:
                        self.robot_bet()
                bets += 1
            if not self.wait_phase():
                break
            with room.lock:
                self.end_game()
            if not self.wait_phase():
                break
            with room.lock:
                self.rounds += 1
                self.begin_free()
        with room.lock:
            self.thread = None
            self.status = GS_FREE
            play.log_line("baccarat table=%d stops after %d rounds" % (self.number, self.rounds))

    def wait_phase(self):
        """Sleeps to the phase's end; false once the table should stop."""
        play, room = self.play, self.play.room
        for _ in range(10000):
            with room.lock:
                if not self.links() or time.monotonic() >= play.deadline:
                    return False
                if time.monotonic() >= self.phase_end:
                    return True
            time.sleep(0.05)
        return False


class Play:
    def __init__(self, room, scenario):
        self.room = room
        cfg = scenario.get("baccarat") or {}
        self.times = {"free": float(cfg.get("free", 5)), "bet": float(cfg.get("bet", 15)),
                      "end": float(cfg.get("end", 12))}
        for key in self.times:
            self.times[key] = max(0.5, min(self.times[key], 120.0))
        self.max_rounds = max(1, min(int(cfg.get("rounds", 200)), 1000))
        self.robots = bool(cfg.get("robots", True))
        self.queue_bots = bool(cfg.get("queue_bots", True))
        self.apply_condition = int(cfg.get("apply_condition", 0))
        self.area_limit = int(cfg.get("area_limit", 10000000))
        self.banker_games = max(1, int(cfg.get("banker_games", 3)))
        self.rng = random.Random(cfg.get("seed", 30))
        timeout = min(max(float(scenario.get("timeout", 30)), 0.0), 6 * 3600.0)
        self.deadline = time.monotonic() + timeout
        self.tables = {}
        self.log = None

    def start(self, run):
        thread = threading.Thread(target=run, daemon=True)
        thread.start()
        return thread

    def send(self, link, main, sub, data):
        try:
            link.send(main, sub, data)
        except OSError:
            pass

    def log_line(self, text):
        if self.log is not None:
            self.log.write(text)

    def table_of(self, me):
        t = me.get("table", NO_TABLE)
        if t == NO_TABLE or t >= self.room.tables:
            return None
        if t not in self.tables:
            self.tables[t] = Table(self, t)
        return self.tables[t]

    def handle(self, link, room, me, main, sub, data):
        """The room's lock is held."""
        self.log = link.log
        if main == MAIN_FRAME and sub == FRAME_OPTION:
            table = self.table_of(me)
            if table is None:
                return None
            if len(data) != 1:
                return False
            link.log.write("conn %d baccarat join table=%d chair=%d" % (link.number, me["table"], me["chair"]))
            table.join(me, link)
            return True
        if main != MAIN_GAME or sub not in (SUB_C_PLACE_JETTON, SUB_C_APPLY_BANKER, SUB_C_CANCEL_BANKER):
            return None
        table = self.table_of(me)
        if table is None:
            return None
        if sub == SUB_C_PLACE_JETTON:
            if len(data) != BET_REQUEST.size:
                return False
            table.place(link, me, data)
        elif len(data) != 0:
            return False
        elif sub == SUB_C_APPLY_BANKER:
            table.apply(link, me)
        else:
            table.cancel(link, me)
        return True
