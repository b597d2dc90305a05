"""The scripted betting table of the ox game (BullClient, kind 20).

A table of the room plays once a seated user's game has sent the frame
option (101/101): he gets the game status (101/105) and the scene of the
table's phase (101/106, tagStatusFree or tagStatusPlay), and a worker of the
table runs the games, each in three phases, for everybody at the table
whose game has joined:

    free     SUB_S_GAME_FREE {seconds}; between games the banker changes
             (SUB_S_CHANGE_BANKER) when the queue has a player and the
             banker has held the bank for "banker_games" games (or gave it
             up), or a robot of the queue takes it
    betting  SUB_S_GAME_START (each player his own limit, the real players'
             flags), then the table's robots bet (SUB_S_PLACE_JETTON, robot
             byte 1) at random moments
    end      SUB_S_GAME_END with the five hands, a deal card and each
             player's own results per area; the game joins the table's
             records, which a joining game gets after its scene
             (SUB_S_SEND_RECORD, the last 64)

At the first game two robots join the banker queue (SUB_S_APPLY_BANKER). A
table without robot users has robots at chairs 90 to 95 that only bet.
Players' requests: SUB_C_PLACE_JETTON (16 bytes) is taken in the betting
phase within the own limit (all stakes counted at the highest multiple) and
the area limit and told to the table, else refused with
SUB_S_PLACE_JETTON_FAIL; SUB_C_APPLY_BANKER and SUB_C_CANCEL_BANKER (no
body) join and leave the queue (the banker who cancels gives the bank up at
the next free phase); SUB_C_CONTROL (21 bytes) gets SUB_S_CONTROL_REPLY.
A game message of a wrong size is refused (False).

Scenario "bull" (every field optional): "free", "bet", "end" seconds of the
phases (default 3, 8, 20; the betting phase ends a second after the
players' clock), "games" the games a table plays (default 20, at
most 500), "robot_bets" per game (default 12), "low_multiple" (default 1),
"apply_condition" (default 0), "area_limit" (default 10,000,000),
"banker_games" (default 3), "seed".

Log lines: "conn <n> bull <what>" for each request, "bull table=<t> <phase>
game=<g>" for each phase. Every loop is bounded; a table's worker stops
after its games, when nobody at the table is left, or at the server's end.
"""

import random
import struct
import threading
import time

KIND_ID = 20

MAIN_USER, MAIN_GAME, MAIN_FRAME = 2, 100, 101
USER_STATUS = 7
FRAME_OPTION, FRAME_GAME_STATUS, FRAME_GAME_SCENE = 101, 105, 106
USER_SEATED, USER_LOOKON, USER_PLAYING = 2, 4, 5
NO_CHAIR = 0xFFFF
CHAIRS = 100
AREAS = 4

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
SUB_S_CONTROL_REPLY = 110

SUB_C_PLACE_JETTON = 1
SUB_C_APPLY_BANKER = 2
SUB_C_CANCEL_BANKER = 3
SUB_C_CONTROL = 5

STATUS = struct.Struct("<IHHB3x")
GAME_STATUS = struct.Struct("<BB2xi")
GAME_FREE = struct.Struct("<B")
GAME_START = struct.Struct("<H6xqqBB6x100I")
PLACE_JETTON = struct.Struct("<HB5xqB7x")
GAME_END = struct.Struct("<B25sBB4x4qqqH6xq")
APPLY_BANKER = struct.Struct("<H")
CHANGE_BANKER = struct.Struct("<H6xq")
GAME_RECORD = struct.Struct("<BBBB")
PLACE_JETTON_FAIL = struct.Struct("<HB5xq")
CANCEL_BANKER = struct.Struct("<64s")
CONTROL_REPLY = struct.Struct("<BBBB4s14x")
PLACE_REQUEST = struct.Struct("<B7xq")
CONTROL_REQUEST = struct.Struct("<BBB4s14x")
STATUS_FREE = struct.Struct("<BB6xqHH4xqqB7xqq32x")
STATUS_PLAY = struct.Struct("<B7x5q5q400xqqq25sxHH2xqqB7x4qqqBB38x")

assert GAME_START.size == 432 and PLACE_JETTON.size == 24 and GAME_END.size == 96
assert CHANGE_BANKER.size == 16 and PLACE_JETTON_FAIL.size == 16 and CONTROL_REPLY.size == 22
assert PLACE_REQUEST.size == 16 and CONTROL_REQUEST.size == 21
assert STATUS_FREE.size == 96 and STATUS_PLAY.size == 656

SYSTEM_BANKER_SCORE = 100000000
ROBOT_CHIPS = (100, 1000, 10000, 100000)
MAX_GAMES = 500
VIRTUAL_ROBOTS = range(90, 96)
MAX_RECORDS = 64


def name_field(text, chars=32):
    return text[:chars - 1].encode("utf-16-le").ljust(chars * 2, b"\0")


# ---- the ox rules (no jokers are dealt) ----

def point(card):
    return min(card & 0x0F, 10)


def hand_type(cards, low_multiple=1):
    """The client's type numbers: 1 no ox, 3-11 ox 1-9, 14 ox-ox, 15 four
    faces, 16 five faces, 17 five tens (low rule)."""
    ranks = [c & 0x0F for c in cards]
    if low_multiple and all(r >= 10 for r in ranks):
        return 17
    if all(r >= 10 for r in ranks):
        tens = ranks.count(10)
        if tens == 0:
            return 16
        if tens == 1:
            return 15
    points = [point(c) for c in cards]
    for i in range(5):
        for j in range(i + 1, 5):
            for k in range(j + 1, 5):
                if (points[i] + points[j] + points[k]) % 10 == 0:
                    p = sum(points) % 10
                    return 14 if p == 0 else p + 2
    return 1


def multiple(kind, cards, low_multiple=1):
    m = kind - 2 if 3 <= kind <= 11 else (10 if kind >= 12 else 1)
    if not low_multiple:
        return m
    if m == 10 and all((c & 0x0F) >= 10 for c in cards):
        return 6
    return {7: 2, 8: 3, 9: 4, 10: 5}.get(m, 1)


def sort_key(card):
    return (card & 0x0F, card)


def area_wins(banker, area, low_multiple=1):
    """(True when the area beats the banker, the multiple paid)."""
    tb, ta = hand_type(banker, low_multiple), hand_type(area, low_multiple)
    if tb != ta:
        winner, kind = (area, ta) if ta > tb else (banker, tb)
        return ta > tb, multiple(kind, winner, low_multiple)
    first_b, first_a = max(banker, key=sort_key), max(area, key=sort_key)
    wins = sort_key(first_a) > sort_key(first_b)
    return wins, (1 if tb == 1 else multiple(tb, banker, low_multiple))


def deal(rng):
    deck = [(s << 4) | r for s in range(4) for r in range(1, 14)]
    rng.shuffle(deck)
    return [deck[i * 5:i * 5 + 5] for i in range(5)]


# ---- one table ----

class Table:
    """A table's games; every method runs under the room's lock. send(uid,
    sub, body) sends a game message to one joined user."""

    def __init__(self, number, settings, rng):
        self.number = number
        self.free = int(settings.get("free", 3))
        self.bet = int(settings.get("bet", 8))
        self.end = int(settings.get("end", 20))
        self.games = max(1, min(int(settings.get("games", 20)), MAX_GAMES))
        self.robot_bets = max(0, min(int(settings.get("robot_bets", 12)), 100))
        self.low_multiple = 1 if settings.get("low_multiple", 1) else 0
        self.apply_condition = int(settings.get("apply_condition", 0))
        self.area_limit = int(settings.get("area_limit", 10000000))
        self.banker_games = max(1, int(settings.get("banker_games", 3)))
        self.rng = rng
        self.joined = {}            # uid -> chair
        self.status = GS_FREE
        self.phase_end = 0.0
        self.game = 0
        self.banker = NO_CHAIR
        self.banker_score = 0
        self.banker_time = 0
        self.banker_win = 0
        self.banker_quits = False
        self.queue = []             # chairs, in order
        self.all_bets = [0] * (AREAS + 1)
        self.bets = {}              # chair -> [0, a1, a2, a3, a4]
        self.robot_plan = []        # (time, chair, area, amount)
        self.cards = [[0] * 5 for _ in range(5)]
        self.results = {}           # chair -> [r1..r4]
        self.records = []           # the past games, oldest first
        self.done = False

    # -- what the players see --

    def limit_of(self, user):
        return max(0, int(user.get("gold", 0)))

    def scene(self, user, now):
        left = max(0, min(255, int(round(self.phase_end - now))))
        chair = user["chair"]
        banker_score = self.banker_score if self.banker != NO_CHAIR else 0
        if self.status == GS_FREE:
            body = STATUS_FREE.pack(self.low_multiple, left, self.limit_of(user), self.banker, self.banker_time,
                                    self.banker_win, banker_score, 1, self.apply_condition, self.area_limit)
        else:
            own = self.bets.get(chair, [0] * (AREAS + 1))
            results = self.results.get(chair, [0] * AREAS)
            cards = bytes(sum(self.cards, [])) if self.status == GS_GAME_END else bytes(25)
            body = STATUS_PLAY.pack(self.low_multiple, *self.all_bets, *own, self.limit_of(user),
                                    self.apply_condition, self.area_limit, cards, self.banker, self.banker_time,
                                    self.banker_win, banker_score, 1, *results, 0, 0, left, self.status)
        return GAME_STATUS.pack(self.status, 1, 1), body

    def to_all(self, send, sub, body):
        for uid in list(self.joined):
            send(uid, sub, body)

    # -- the phases --

    def start_free(self, send, users, now, log):
        self.status = GS_FREE
        self.phase_end = now + self.free
        log("bull table=%d free game=%d" % (self.number, self.game))
        self.to_all(send, SUB_S_GAME_FREE, GAME_FREE.pack(self.free))
        self.change_banker(send, users)

    def change_banker(self, send, users):
        served = self.banker != NO_CHAIR and (self.banker_time >= self.banker_games or self.banker_quits)
        if self.banker != NO_CHAIR and not served:
            return
        queue = [c for c in self.queue if c != self.banker]
        if self.banker == NO_CHAIR and not queue:
            return
        new = queue[0] if queue else NO_CHAIR
        if new != NO_CHAIR:
            self.queue.remove(new)
        self.banker, self.banker_time, self.banker_win, self.banker_quits = new, 0, 0, False
        user = users.get(new)
        self.banker_score = max(0, int(user.get("gold", 0))) if user else 0
        self.to_all(send, SUB_S_CHANGE_BANKER, CHANGE_BANKER.pack(new, self.banker_score))

    def start_betting(self, send, users, robots, now, log):
        self.game += 1
        self.status = GS_BETTING
        # a second past the players' clock, which closes the betting first
        self.phase_end = now + self.bet + 1
        self.all_bets = [0] * (AREAS + 1)
        self.bets = {}
        self.results = {}
        log("bull table=%d betting game=%d" % (self.number, self.game))
        if self.game == 1:
            for chair in [c for c in robots if c in users][:2]:
                if chair not in self.queue and chair != self.banker:
                    self.queue.append(chair)
                    self.to_all(send, SUB_S_APPLY_BANKER, APPLY_BANKER.pack(chair))
        real = [0] * CHAIRS
        for chair in self.joined.values():
            if chair < CHAIRS:
                real[chair] = 1
        banker_score = self.banker_score if self.banker != NO_CHAIR else SYSTEM_BANKER_SCORE
        for uid, chair in list(self.joined.items()):
            user = users.get(chair)
            limit = self.limit_of(user) if user else 0
            send(uid, SUB_S_GAME_START, GAME_START.pack(self.banker, banker_score, limit, self.bet, 0, *real))
        bettors = [c for c in robots if c != self.banker]
        self.robot_plan = []
        for _ in range(self.robot_bets if bettors else 0):
            at = now + self.rng.uniform(0.3, max(0.4, self.bet - 1.0))
            self.robot_plan.append((at, self.rng.choice(bettors), self.rng.randint(1, AREAS),
                                    self.rng.choice(ROBOT_CHIPS)))
        self.robot_plan.sort()

    def robot_bets_due(self, send, now):
        while self.robot_plan and self.robot_plan[0][0] <= now:
            _at, chair, area, amount = self.robot_plan.pop(0)
            if self.all_bets[area] + amount > self.area_limit:
                continue
            self.all_bets[area] += amount
            self.bets.setdefault(chair, [0] * (AREAS + 1))[area] += amount
            self.to_all(send, SUB_S_PLACE_JETTON, PLACE_JETTON.pack(chair, area, amount, 1))

    def start_end(self, send, now, log):
        self.status = GS_GAME_END
        self.phase_end = now + self.end
        self.cards = deal(self.rng)
        wins = [area_wins(self.cards[0], self.cards[a], self.low_multiple) for a in range(1, AREAS + 1)]
        banker_result = 0
        for chair, bets in self.bets.items():
            results = []
            for a in range(1, AREAS + 1):
                won, times = wins[a - 1]
                results.append(bets[a] * times if won else -bets[a] * times)
            self.results[chair] = results
            banker_result -= sum(results)
        if self.banker != NO_CHAIR:
            self.banker_time += 1
            self.banker_win += banker_result
        deal_card = self.rng.choice(sum(self.cards, []))
        log("bull table=%d end game=%d" % (self.number, self.game))
        cards = bytes(sum(self.cards, []))
        for uid, chair in list(self.joined.items()):
            results = self.results.get(chair, [0] * AREAS)
            send(uid, SUB_S_GAME_END, GAME_END.pack(self.end, cards, self.banker_time & 0xFF, deal_card, *results,
                                                    sum(results), self.banker_win, self.banker_time, 0))
        self.records.append(GAME_RECORD.pack(int(wins[0][0]), int(wins[2][0]), int(wins[1][0]), int(wins[3][0])))
        del self.records[:-MAX_RECORDS]

    def step(self, send, users, robots, now, log):
        """Runs what is due; False once the table has played its games."""
        if self.done:
            return False
        if self.status == GS_BETTING:
            self.robot_bets_due(send, now)
        if now < self.phase_end:
            return True
        if self.status == GS_FREE:
            if self.game >= self.games:
                self.done = True
                log("bull table=%d done games=%d" % (self.number, self.game))
                return False
            self.start_betting(send, users, robots, now, log)
        elif self.status == GS_BETTING:
            self.robot_bets_due(send, float("inf"))
            self.start_end(send, now, log)
        else:
            self.start_free(send, users, now, log)
        return True

    # -- the players' requests --

    def place(self, send, uid, chair, user, area, amount):
        """Takes or refuses a bet; the log's word."""
        own = self.bets.get(chair, [0] * (AREAS + 1))
        highest = 6 if self.low_multiple else 10
        ok = (self.status == GS_BETTING and 1 <= area <= AREAS and amount > 0 and chair != self.banker
              and (sum(own) + amount) * highest <= self.limit_of(user)
              and self.all_bets[area] + amount <= self.area_limit)
        if not ok:
            send(uid, SUB_S_PLACE_JETTON_FAIL, PLACE_JETTON_FAIL.pack(chair, area if 1 <= area <= AREAS else 1,
                                                                      amount))
            return "refused"
        self.bets.setdefault(chair, [0] * (AREAS + 1))[area] += amount
        self.all_bets[area] += amount
        self.to_all(send, SUB_S_PLACE_JETTON, PLACE_JETTON.pack(chair, area, amount, 0))
        return "ok"

    def apply(self, send, chair, user):
        if chair in self.queue or chair == self.banker or (user or {}).get("gold", 0) < self.apply_condition:
            return "refused"
        self.queue.append(chair)
        self.to_all(send, SUB_S_APPLY_BANKER, APPLY_BANKER.pack(chair))
        return "queued"

    def cancel(self, send, chair, user):
        if chair == self.banker:
            self.banker_quits = True
            return "quits"
        if chair not in self.queue:
            return "not queued"
        self.queue.remove(chair)
        self.to_all(send, SUB_S_CANCEL_BANKER, CANCEL_BANKER.pack(name_field(user["name"] if user else "")))
        return "left"


class Play:
    """The room's betting tables."""

    def __init__(self, room, scenario):
        self.room = room
        self.settings = dict(scenario.get("bull") or {})
        self.rng = random.Random(self.settings.get("seed"))
        self.deadline = time.monotonic() + float(scenario.get("timeout", 30))
        self.tables = {}

    # the users of a table by chair, the robots' chairs, one user's send
    def chairs(self, table):
        return {u["chair"]: u for u in self.room.users.values()
                if u["table"] == table and u["status"] != USER_LOOKON and u["chair"] < CHAIRS}

    def robots(self, table):
        """The chairs of the table's robot users; a table without any has
        robots of its own at chairs without users, who only bet."""
        chairs = self.chairs(table)
        bots = sorted(c for c, u in chairs.items() if u["id"] not in self.room.links)
        return bots or [c for c in VIRTUAL_ROBOTS if c not in chairs]

    def send(self, uid, sub, body):
        link = self.room.links.get(uid)
        if link is not None and not link.closed:
            try:
                link.send(MAIN_GAME, sub, body)
            except OSError:
                pass

    def log(self, line):
        link = next(iter(self.room.links.values()), None)
        if link is not None:
            link.log.write(line)

    def handle(self, link, room, me, main, sub, data):
        table_no = me.get("table", NO_CHAIR)
        if main == MAIN_FRAME:
            if sub != FRAME_OPTION or table_no == NO_CHAIR:
                return None
            if len(data) != 1:
                return False
            self.join(link, me, table_no)
            return True
        table = self.tables.get(table_no)
        if sub == SUB_C_PLACE_JETTON:
            if len(data) != PLACE_REQUEST.size:
                return False
            area, amount = PLACE_REQUEST.unpack(data)
            what = table.place(self.send, me["id"], me["chair"], me, area, amount) if table else "no game"
            link.log.write("conn %d bull bet area=%d amount=%d -> %s" % (link.number, area, amount, what))
        elif sub in (SUB_C_APPLY_BANKER, SUB_C_CANCEL_BANKER):
            if data:
                return False
            if table is None:
                what = "no game"
            elif sub == SUB_C_APPLY_BANKER:
                what = table.apply(self.send, me["chair"], me)
            else:
                what = table.cancel(self.send, me["chair"], me)
            link.log.write("conn %d bull %s -> %s" % (link.number, "apply" if sub == SUB_C_APPLY_BANKER else "cancel",
                                                      what))
        elif sub == SUB_C_CONTROL:
            if len(data) != CONTROL_REQUEST.size:
                return False
            code, rounds, mode, areas = CONTROL_REQUEST.unpack(data)
            reply = CONTROL_REPLY.pack(code, 2, rounds, mode, areas)
            link.log.write("conn %d bull control code=%d rounds=%d mode=%d" % (link.number, code, rounds, mode))
            self.send(me["id"], SUB_S_CONTROL_REPLY, reply)
        else:
            return None
        return True

    def join(self, link, me, table_no):
        now = time.monotonic()
        table = self.tables.get(table_no)
        if table is None or table.done:
            table = Table(table_no, self.settings, self.rng)
            table.phase_end = now + table.free
            self.tables[table_no] = table
            threading.Thread(target=self.run_table, args=(table,), daemon=True).start()
        table.joined[me["id"]] = me["chair"] if me["status"] != USER_LOOKON else NO_CHAIR
        link.log.write("conn %d bull join table=%d chair=%d" % (link.number, table_no, me["chair"]))
        if me["status"] != USER_LOOKON:
            me["status"] = USER_PLAYING
            self.room.broadcast(MAIN_USER, USER_STATUS, STATUS.pack(me["id"], me["table"], me["chair"], USER_PLAYING))
        status, scene = table.scene(me, now)
        link.send(MAIN_FRAME, FRAME_GAME_STATUS, status)
        link.send(MAIN_FRAME, FRAME_GAME_SCENE, scene)
        if table.records:
            link.send(MAIN_GAME, SUB_S_SEND_RECORD, b"".join(table.records))

    def run_table(self, table):
        limit = int((table.free + table.bet + table.end) * table.games / 0.1) + 100
        for _ in range(limit):
            time.sleep(0.1)
            with self.room.lock:
                for uid in list(table.joined):
                    u = self.room.users.get(uid)
                    if u is None or u["table"] != table.number or uid not in self.room.links:
                        del table.joined[uid]
                if not table.joined or time.monotonic() >= self.deadline:
                    table.done = True
                    return
                if not table.step(self.send, self.chairs(table.number), self.robots(table.number),
                                  time.monotonic(), self.log):
                    return
