#!/usr/bin/env python3
"""The local game server of the demo and the tests.

    gameserver.py --scenario s.json --log server.log [--port-file p] [--port N]

One process serves the rooms that the local logon server lists, one
listening port on 127.0.0.1 per room: with --port N (or the scenario's
"port") room k listens on N + k (the logon server lists its rooms from
logonserver.GAME_SERVER_FIRST_PORT), else on free ports. The port file gets one
port per line, the first room's first (a test reads the first number).
Rooms, in order (logonserver.KINDS):

    TileClient   kind 10   60 tables of 4 chairs
    BullClient   kind 20    8 tables of 100 chairs (betting tables)
    Baccarat     kind 30    8 tables of 100 chairs (betting tables)

A room takes the lobby's room logon (main 1 sub 2, 96 bytes: the user id
and the password token of the logon server's accounts) and answers with
ROOM_LOGON_SUCCESS (1/100), the configuration (3/100), the columns (3/103),
the end of the configuration (3/104), the users (2/6, the own user first),
the table states (4/100) and ROOM_LOGON_FINISH (1/102). It then keeps the
tables and seats: sit (2/1), look on (2/2) and stand up (2/3) are answered
with the user's new status (2/7) to every user of the room, or a refusal
(2/15); a table whose chairs are all taken starts playing (4/101). At a
table of more than 9 chairs (whose client always asks for chair 0) a sit
on a taken chair takes the first free one. A game
message (main 100) goes back unchanged to its sender, the game's answer,
except 100/240 {WORD sub, body}, which is answered with the frame message
101/sub of that body (a test's way to have the server send one); the
game's table chat 101/107 goes back unchanged to its sender; other frame
messages (main 101) are only logged. Chat
lines (2/16) go to everybody, whispers to sender and target only; short
messages (2/17) get the server's time stamp and go back to the sender and
on to the target when he is connected. The bank
requests (12/1 deposit, 12/2 withdraw, 12/3 transfer, 12/4 query) are
answered with 12/5 (carried and bank gold, a text) or 12/6 (a text); the
bank password is the account's logon password. Users who arrive or leave
are announced to the others (2/6, 2/7 with status 0).

At the start a 4-chair room seats its first users at table 0 (full,
playing), 1 (three of four), 2 (two), 3 and 4 (one each; table 4 is locked
with the password "888"); a 100-chair room seats 12 at table 0 (playing)
and 3 at table 1; the big room fills three quarters of its tables and every
other full table plays. The rest are free.

A C++ test starts it with zqtest::CScriptedServer::Start(json, name,
"gameserver.py") (tests/servers/ScriptedServer.h): GetPort() is the first
room's port, so a scenario with "kinds": [20] gives the BullClient room; the
room's server record names 127.0.0.1 and that port, and its user logs on to
the lobby as one of logonserver.ACCOUNTS (player1 is user 10001).
CScriptedServer's LogLines() and Errors() read the log below.

Scenario (JSON; every field optional):

    "timeout": seconds the server lives (at most MAX_TIMEOUT; default 30)
    "port": n                     first port when --port gives none
    "kinds": [10, 20, 30]         the rooms to serve, by kind id
    "servers": n                  game servers of the logon list (default 6),
                                  for the server ids a room answers to
    "users": n                    users besides the connected ones per room
                                  (default 20 at 4 chairs, 30 at 100 chairs)
    "tables": n, "chairs": n      override the room's table and chair count
    "play": true                  the rooms play their game (GAME_PLAYS)
    "server_type": n              the server type (game genre) of a room that
                                  is not a match room (default 2, gold)
    "big": true                   5,000 users and 1,000 tables of 4 chairs in
                                  every room, for the bench
    "match": {...}                every room is a match room (server type 4):
                                  "players" to start a group (default 4),
                                  "fee" in gold, "queued" users already in
                                  the line, "min_gold", "games" and
                                  "condition" of its configuration (6/9)
    "manager": {"order": n, "rights": n}
                                  the connected users' master order and
                                  master rights (default none)
    "connections": [mode, ...]    the n-th accepted connection (over all
                                  rooms) plays the n-th mode; without the
                                  list every connection is "normal"

Modes:
    normal            the logon above, then service
    refuse            ROOM_LOGON_ERROR "抱歉，该房间人数已满，请稍后再试！"
                      (server and kind id 0: a notice)
    refuse_move       ROOM_LOGON_ERROR naming another room's server and kind
                      (the lobby asks whether to go there)
    refuse_empty      ROOM_LOGON_ERROR of 4 bytes, without text
    close_logon       closes when the logon request came
    close_success     closes after ROOM_LOGON_SUCCESS
    close_config      closes after the configuration (3/104)
    close_users       closes after the users and table states
    close_service     closes 500 ms after ROOM_LOGON_FINISH
    system_close      after the logon, ROOM_SYSTEM_MESSAGE flags 0x0012 (a box,
                      then the room closes)
    system_keep       after the logon, ROOM_SYSTEM_MESSAGE flags 0x0021 (a chat
                      line; the link ends, the page stays)
    bad_config        ROOM_CONFIG_SERVER of 15 bytes
    chairs_0          ROOM_CONFIG_SERVER with 0 chairs per table
    chairs_101        ROOM_CONFIG_SERVER with 101 chairs per table
    bad_columns       ROOM_CONFIG_COLUMN whose count names one column more
    bad_user          the own user's ROOM_USER_COME of 95 bytes
    bad_status_all    ROOM_STATUS_ALL whose count is one above its bytes
    bad_seat          after the logon, ROOM_USER_STATUS seating a user at
                      table 0xFFFE chair 0xFFFE, then at chair 200 of table 0
    bad_chat          after the logon, ROOM_USER_CHAT whose text size is 2
                      bytes above the body
    seat_leave        after the logon, the user at table 1 chair 0 leaves
                      (ROOM_USER_STATUS with status 0 naming that seat, as
                      every leaver's does), then user 29999 arrives, free

In a match room nobody sits at the start; the users arrive with the match
rooms' 88-byte head and the configuration 6/9 follows 3/104. A sign-up (6/2,
no body) costs the fee and is answered with 6/2 {user, 1} and the user's
place 0 in the line (6/6 with his gold) to everybody; once the line holds
the players to start, its first users become the next group: each gets
place 0xFFFF (6/6) and the group (6/5 {user, 0, group, 1}) for everybody.
A withdrawal (6/4) gives the fee back, takes the user out of the line (6/6,
6/2 {user, 0} to everybody) and answers 6/11; a requeue (6/8) joins the line
again without a fee.

A user who leaves (the connection closes) is announced with status 0 and
the table and chair he had. In the big room the server needs about 0.3 s to
encipher the 5,000 arrivals; it sends them in writes of 200 as it goes.

Log: zqserver's lines ("sent" lines of the user list are summed up as "conn
<n> sent users=<count>"), plus
    conn <n> mode <mode> room=<kind id>
    conn <n> logon user=<id> module=<hex> client=<hex> machine=<hex>
    conn <n> sit|lookon table=<t> chair=<c> password=<text> -> ok|<refusal>
    conn <n> standup -> ok
    conn <n> chat target=<id> colour=<hex> text=<text>
    conn <n> match signup|requeue -> queued waiting=<n>|already
    conn <n> match quit -> left|not queued
    conn <n> match continue -> continue
    conn <n> match group=<g> users=<id>,<id>,...
    conn <n> private target=<id> colour=<hex> text=<text>
    conn <n> bank <deposit|withdraw|transfer|query> amount=<n> -> ok|<text>
    conn <n> invite table=<t> user=<id> data=<hex>
    conn <n> manage warning user=<id> text=<text> data=<hex>
    conn <n> manage sysmsg game=<0|1> room=<0|1> broadcast=<0|1> text=<text> data=<hex>
    conn <n> manage seeip|kick|freeze user=<id> data=<hex>
    conn <n> manage right user=<id> flags=<eight 0|1> data=<hex>
    conn <n> manage option code=<c> flag=<f> reason=<text> data=<hex>
    conn <n> manage robot data=
    conn <n> manage update what=<1|2|3> data=<hex>
    conn <n> rule|leftgame|banknotice|task|game|ignored main=<m> sub=<s> size=<n>
    conn <n> game main=100 sub=<s> size=<n> data=<hex>
    conn <n> frame trigger sub=<s> size=<n>
    conn <n> frame chat size=<n> data=<hex>
    conn <n> error bad request main=<m> sub=<s> size=<n>
and "done errors=<n>" last. A kicked user without a connection of his own
leaves the room; an invited user who is connected gets ROOM_USER_INVITE
(2/19). Every loop is bounded; the server binds
loopback only and stops by itself when its time is up.
"""

import importlib
import os
import socket
import struct
import sys
import threading
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import logonserver  # noqa: E402
import zqserver  # noqa: E402

MAX_TIMEOUT = 6 * 3600.0
MAX_CONNECTIONS = 1000
MAX_PACKETS = 200000          # per connection
DATA_MAX = 2046
NO_TABLE = 0xFFFF

# enUserStatus
USER_NONE, USER_FREE, USER_SEATED, USER_READY, USER_LOOKON, USER_PLAYING, USER_OFFLINE = range(7)
TABLE_PLAYING, TABLE_LOCKED = 0x10, 0x01
SERVER_TYPE_GOLD = 2
SERVER_TYPE_MATCH = 4

MAIN_LOGON, MAIN_USER, MAIN_CONFIG, MAIN_STATUS = 1, 2, 3, 4
MAIN_GAME, MAIN_FRAME = 100, 101
GAME_FRAME_TRIGGER = 240      # a game message asking for a frame message
FRAME_USER_CHAT = 107
MAIN_MANAGE, MAIN_MATCH, MAIN_TASK, MAIN_SYSTEM, MAIN_SERVICE = 5, 6, 7, 10, 12
MATCH_CONTINUE, MATCH_SIGNUP, MATCH_QUIT, MATCH_GROUP, MATCH_QUEUE = 1, 2, 4, 5, 6
MATCH_REQUEUE, MATCH_CONFIG, MATCH_LEFT = 8, 9, 11
NOT_QUEUED = 0xFFFF
LOGON_USERID, LOGON_SUCCESS, LOGON_ERROR, LOGON_FINISH = 2, 100, 101, 102
USER_SIT, USER_LOOKON_REQ, USER_STANDUP, USER_LEFT_GAME, USER_BANK_NOTICE = 1, 2, 3, 4, 5
USER_COME, USER_STATUS, USER_BANK_GOLD, USER_GOLD = 6, 7, 10, 11
USER_SIT_FAILED, USER_CHAT, USER_PRIVATE_CHAT, USER_RULE, USER_INVITE, USER_INVITE_REQ = 15, 16, 17, 18, 19, 20
MANAGE_WARNING, MANAGE_SYSTEM_MSG, MANAGE_SEE_IP, MANAGE_KICK, MANAGE_FREEZE = 1, 2, 3, 4, 5
MANAGE_RIGHT, MANAGE_OPTION, MANAGE_ROBOT, MANAGE_UPDATE = 6, 7, 8, 9
CONFIG_SERVER, CONFIG_COLUMN, CONFIG_FINISH = 100, 103, 104
STATUS_ALL, STATUS_TABLE = 100, 101
SYSTEM_MESSAGE = 100
SERVICE_DEPOSIT, SERVICE_WITHDRAW, SERVICE_TRANSFER, SERVICE_QUERY = 1, 2, 3, 4
SERVICE_SUCCESS, SERVICE_FAILURE = 5, 6

LOGON_SIZE = 96
USER_HEAD = struct.Struct("<BBxxIIBBBxIIHHB3xqqI4xqIIIII12x")
STATUS = struct.Struct("<IHHB3x")
CHAT_HEAD = struct.Struct("<HHIIIH")
# ROOM_USER_PRIVATE_CHAT: time stamp (SYSTEMTIME), text size, colour, sender, target.
PRIVATE_HEAD = struct.Struct("<8HH2xIII")
COLUMN = struct.Struct("<HH32s")
MATCH_USER_HEAD = struct.Struct("<BBBxIIBBxxIHHB7xIIH6xqqI4xqIB3x")
MATCH_SIGNUP_BODY = struct.Struct("<IB3x")
MATCH_QUEUE_BODY = struct.Struct("<IHxxq")
MATCH_GROUP_BODY = struct.Struct("<IIII")
MATCH_CONFIG_HEAD = struct.Struct("<IHH")
assert MATCH_USER_HEAD.size == 88 and MATCH_QUEUE_BODY.size == 16 and MATCH_SIGNUP_BODY.size == 8
assert USER_HEAD.size == 96 and STATUS.size == 12 and CHAT_HEAD.size == 18 and COLUMN.size == 36
assert PRIVATE_HEAD.size == 32

# The user list's columns: (width, data kind, header).
COLUMNS = [
    (100, 3, "用户名"), (60, 1, "ID"), (40, 9, "桌号"), (80, 15, "金币"), (60, 17, "积分"),
    (60, 23, "等级"), (50, 21, "总局"), (60, 24, "胜率"), (60, 27, "逃跑率"), (120, 4, "个性签名"),
]

# Rooms by kind id: (tables, chairs).
ROOM_SIZES = {10: (60, 4), 20: (8, 100), 30: (8, 100)}
BIG_USERS, BIG_TABLES, BIG_CHAIRS = 5000, 1000, 4
BANK_START = 100000
NEWCOMER_ID = 29999
TABLE_PASSWORD = "888"

REFUSE_TEXT = "抱歉，该房间人数已满，请稍后再试！"
MOVE_TEXT = "该房间人数已满，是否进入其他房间？"
KEY_TEXT = "用户信息验证失败，请重新登录！"
TWICE_TEXT = "您已经在此房间中了！"
TAKEN_TEXT = "此位置已经有人了，请选择其他位置！"
SEAT_TEXT = "没有这个游戏位置！"
PASSWORD_TEXT = "游戏桌密码错误，不能加入！"
EMPTY_TEXT = "此位置没有玩家，不能旁观！"
PLAYING_TEXT = "你正在游戏中，不能离开位置！"
SYSTEM_CLOSE_TEXT = "服务器维护，房间即将关闭！"
SYSTEM_KEEP_TEXT = "服务器维护，连接已经断开。"
MATCH_CONDITION_TEXT = "金币满100即可报名"


# ---- records ----

def wtext(text, chars):
    return logonserver.wtext(text, chars)


def ztext(text):
    """UTF-16LE with its terminator."""
    return text.encode("utf-16-le") + b"\0\0"


def read_text(raw):
    return raw.decode("utf-16-le", "replace").split("\0", 1)[0]


def user_record(u):
    """ROOM_USER_COME of a user: the 96-byte head (88 bytes in a match room,
    whose users carry a queue place) and its describe items."""
    if "queue" in u:
        head = MATCH_USER_HEAD.pack(u["face"], 0, u["gender"], u["id"], u["game_id"], u["master"], u["member"], 0,
                                    u["table"], u["chair"], u["status"], u["group"][0], u["group"][1], u["queue"],
                                    u["gold"], u["score"], u["experience"], u["score"], u["match_score"],
                                    u["signed"])
    else:
        head = USER_HEAD.pack(u["face"], 0, u["id"], u["game_id"], u["gender"], u["member"], u["master"],
                              u.get("user_right", 0), u.get("master_right", 0),
                              u["table"], u["chair"], u["status"], u["gold"], u["score"], 0, u["score"],
                              u["wins"], u["losses"], u["draws"], u["flees"], u["experience"])
    items = logonserver.text_item(3, u["name"][:31])
    if u.get("signature"):
        items += logonserver.text_item(4, u["signature"][:31])
    return head + items


def parse_user_record(data, match=False):
    """The fields of a ROOM_USER_COME body (the reading side of user_record);
    match: the match rooms' head."""
    head = MATCH_USER_HEAD if match else USER_HEAD
    if len(data) < head.size:
        raise ValueError("user record of %d bytes" % len(data))
    v = head.unpack_from(data)
    if match:
        u = dict(face=v[0], gender=v[2], id=v[3], game_id=v[4], master=v[5], member=v[6], table=v[8], chair=v[9],
                 status=v[10], group=(v[11], v[12]), queue=v[13], gold=v[14], score=v[15], experience=v[16],
                 match_score=v[18], signed=v[19])
    else:
        u = dict(face=v[0], id=v[2], game_id=v[3], gender=v[4], member=v[5], master=v[6], table=v[9],
                 chair=v[10], status=v[11], gold=v[12], score=v[13], wins=v[16], losses=v[17], draws=v[18],
                 flees=v[19], experience=v[20])
    offset = head.size
    for _ in range(32):
        if offset + 4 > len(data):
            break
        size, kind = struct.unpack_from("<HB", data, offset)
        raw = data[offset + 4:offset + 4 + size]
        if len(raw) != size:
            raise ValueError("describe item past the end")
        if kind == 3:
            u["name"] = read_text(raw)
        elif kind == 4:
            u["signature"] = read_text(raw)
        offset += 4 + size
    return u


def status_record(u):
    return STATUS.pack(u["id"], u["table"], u["chair"], u["status"])


def chat_record(sender, target, colour, text):
    raw = ztext(text[:511])
    return CHAT_HEAD.pack(len(raw), 0, colour, sender, target, 0) + raw + b"\0\0"


def parse_chat(data):
    """(sender, target, colour, text) of a ROOM_USER_CHAT body, or None when
    its sizes do not agree."""
    if len(data) < 20:
        return None
    size, _z, colour, sender, target, _w = CHAT_HEAD.unpack_from(data)
    if len(data) != 20 + size or size < 2 or size > 1024:
        return None
    return sender, target, colour, read_text(data[18:18 + size])


def private_record(sender, target, colour, text, stamp):
    """A ROOM_USER_PRIVATE_CHAT body; stamp is a time.struct_time."""
    raw = ztext(text[:511])
    when = (stamp.tm_year, stamp.tm_mon, (stamp.tm_wday + 1) % 7, stamp.tm_mday, stamp.tm_hour, stamp.tm_min,
            min(stamp.tm_sec, 59), 0)
    return PRIVATE_HEAD.pack(*when, len(raw), colour, sender, target) + raw


def parse_private(data):
    """(sender, target, colour, text) of a ROOM_USER_PRIVATE_CHAT body, or
    None when its sizes do not agree."""
    if len(data) < 32:
        return None
    fields = PRIVATE_HEAD.unpack_from(data)
    size, colour, sender, target = fields[8:]
    if len(data) != 32 + size or size < 2 or size > 1024 or size % 2:
        return None
    return sender, target, colour, read_text(data[32:32 + size])


def sit_request(table, chair, password=""):
    """ROOM_USER_SIT and ROOM_USER_LOOKON as the lobby sends them."""
    raw = ztext(password)
    return struct.pack("<HHBB", table, chair, len(raw), 0) + raw


def parse_sit(data):
    """(table, chair, password) of a sit or look-on request, or None."""
    if len(data) < 8:
        return None
    table, chair, size = struct.unpack_from("<HHB", data)
    if len(data) != 6 + size or size < 2 or size > 66:
        return None
    return table, chair, read_text(data[6:6 + size])


def config_record(tables, chairs, server_type=SERVER_TYPE_GOLD):
    return struct.pack("<HHHHHHI", 0, server_type, tables, chairs, 0, 0, 0)


def match_config_record(min_gold, limit, games, text):
    """ROOM_MATCH_CONFIG: the fixed part and the condition (32 characters
    with its terminator at most)."""
    return MATCH_CONFIG_HEAD.pack(min_gold, limit, games) + ztext(text[:31])


def parse_match_config(data):
    """(minimum gold, player limit, game count, condition) of a 6/9 body."""
    if len(data) < MATCH_CONFIG_HEAD.size or len(data) > MATCH_CONFIG_HEAD.size + 64:
        raise ValueError("match configuration of %d bytes" % len(data))
    return MATCH_CONFIG_HEAD.unpack_from(data) + (read_text(data[MATCH_CONFIG_HEAD.size:]),)


def column_record(columns=COLUMNS):
    return struct.pack("<H", len(columns)) + b"".join(
        COLUMN.pack(w, kind, wtext(name, 16)) for w, kind, name in columns)


def status_all_record(states):
    return struct.pack("<H", len(states)) + bytes(states)


def system_record(flags, text):
    raw = ztext(text)
    return struct.pack("<HH", flags, len(raw)) + raw


def logon_error_record(server_id, kind_id, text):
    return struct.pack("<HH", server_id, kind_id) + (ztext(text) if text else b"")


def bank_result(gold, bank, text):
    return struct.pack("<qq", gold, bank) + ztext(text)[:256]


def logon_request(user_id, key, module_version=10, client_version=0x01000000, machine=b"\0" * 12):
    """The lobby's room logon request (96 bytes), for tests."""
    data = struct.pack("<III", module_version, client_version, user_id) + wtext(key[:32], 33)
    data += b"\0\0" + struct.pack("<HBB", 12, 34, 0) + machine[:12].ljust(12, b"\0")
    assert len(data) == LOGON_SIZE
    return data


# ---- rooms ----

def game_servers(count):
    """(kind id, server id, port offset) of the logon server's list."""
    return [(kind[1], server_id, offset) for kind, server_id, offset in logonserver.game_servers(count)]


# A game's scripted play, by kind id: play modules register a factory
# factory(room, scenario) -> object whose handle(link, room, me, main, sub,
# data) answers a game (100) or frame (101) message: True or False (size
# right or wrong) when it took the message, None to leave it to the room.
# A room plays only when its scenario says "play": true (the demo does).
GAME_PLAYS = {}


# The play modules beside this file: each has KIND_ID and Play(room,
# scenario), and imports the packet helpers, never this module (which runs
# as __main__ too).
PLAY_MODULES = []
PLAY_MODULES.append("baccaratplay")
PLAY_MODULES.append("bullplay")
PLAY_MODULES.append("tileplay")


def register_play(kind_id, factory):
    GAME_PLAYS[kind_id] = factory


def load_plays():
    for name in PLAY_MODULES:
        module = importlib.import_module(name)
        register_play(module.KIND_ID, module.Play)


class Room:
    """One game server's tables, seats and users; every field is guarded by
    lock, which also serialises the sends to the room's links."""

    def __init__(self, index, kind, scenario):
        self.index = index
        self.kind_id, self.kind_name, self.program = kind[1], kind[3], kind[4]
        big = bool(scenario.get("big"))
        tables, chairs = ROOM_SIZES.get(self.kind_id, (20, 4))
        if big:
            tables, chairs = BIG_TABLES, BIG_CHAIRS
        self.tables = int(scenario.get("tables", tables))
        self.chairs = int(scenario.get("chairs", chairs))
        self.server_ids = [s for k, s, _p in game_servers(int(scenario.get("servers", 6))) if k == self.kind_id]
        self.lock = threading.RLock()
        self.users = {}          # id -> user dict, in arrival order
        self.links = {}          # id -> Link of a connected user
        self.seats = {}          # (table, chair) -> id
        self.states = [0] * max(0, min(self.tables, DATA_MAX - 2))
        self.passwords = {}
        self.manager = scenario.get("manager") or {}
        self.server_type = int(scenario.get("server_type", SERVER_TYPE_GOLD))
        default_users = 20 if self.chairs <= 9 else 30
        count = BIG_USERS - 1 if big else int(scenario.get("users", default_users))
        self._add_bots(max(0, min(count, 20000)), big)
        # A match room: nobody sits; the line and the groups are the server's.
        match = scenario.get("match")
        self.match = dict(match) if isinstance(match, dict) else ({} if match else None)
        factory = GAME_PLAYS.get(self.kind_id) if scenario.get("play") else None
        self.play = factory(self, scenario) if factory is not None else None
        if self.match is not None:
            self.players = max(1, min(int(self.match.get("players", 4)), 100))
            self.fee = int(self.match.get("fee", 0))
            self.next_group = 1
            self.seats.clear()
            self.states = [0] * len(self.states)
            queued = int(self.match.get("queued", 0))
            for i, u in enumerate(self.users.values()):
                u.update(table=NO_TABLE, chair=NO_TABLE, status=USER_FREE, match_score=0, group=(0, 0),
                         queue=0 if i < queued else NOT_QUEUED, signed=1 if i < queued else 0)

    def _add_bots(self, count, big):
        seats = []
        if self.chairs > 0 and self.tables > 0:
            if big:
                # three quarters of the tables full, half of those playing
                full = self.tables * 3 // 4
                seats = [(t, c) for t in range(full) for c in range(self.chairs)]
                for t in range(0, full, 2):
                    self.states[t] = TABLE_PLAYING
            elif self.chairs <= 9:
                # table 0 full and playing, then 3, 2 and 1 players; table 4 locked
                for t, n in ((0, self.chairs), (1, self.chairs - 1), (2, 2), (3, 1), (4, 1)):
                    if t < self.tables:
                        seats += [(t, c) for c in range(min(n, self.chairs))]
                self.states[0] = TABLE_PLAYING
                if len(self.states) > 4:
                    self.states[4] = TABLE_LOCKED
                    self.passwords[4] = TABLE_PASSWORD
            else:
                seats = [(0, c) for c in range(min(12, self.chairs))] + [(1, c) for c in range(min(3, self.chairs))]
                self.states[0] = TABLE_PLAYING
        for i in range(count):
            uid = 20001 + self.index * 100000 + i
            table, chair = seats[i] if i < len(seats) else (NO_TABLE, NO_TABLE)
            if table == NO_TABLE:
                status = USER_FREE
            elif table < len(self.states) and self.states[table] & TABLE_PLAYING:
                status = USER_PLAYING
            else:
                status = USER_READY if chair % 2 else USER_SEATED
            u = dict(id=uid, game_id=300000 + uid, face=i % 16, gender=1 + i % 2, member=i % 5 if i % 7 == 0 else 0,
                     master=0, table=table, chair=chair, status=status, gold=1000 + (i * 7919) % 90000,
                     score=(i * 131) % 5000 - 1000, wins=i % 50, losses=(i * 3) % 40, draws=i % 7, flees=i % 3,
                     experience=i * 10 % 3000, name="玩家%04d" % (i + 1), signature="一起来玩吧" if i % 3 == 0 else "",
                     bank=BANK_START)
            self.users[uid] = u
            if table != NO_TABLE:
                self.seats[(table, chair)] = uid

    def user_for_account(self, account):
        name, _pw, uid, game_id, gender, gold = account
        with BANKS_LOCK:
            bank = BANKS.setdefault(uid, [gold, BANK_START])
        manager = self.manager
        u = dict(id=uid, game_id=game_id, face=0, gender=gender, member=1,
                 master=int(manager.get("order", 0)) & 0xFF, master_right=int(manager.get("rights", 0)) & 0xFFFFFFFF,
                 table=NO_TABLE, chair=NO_TABLE, status=USER_FREE, gold=bank[0], score=0, wins=3, losses=1,
                 draws=0, flees=0, experience=120, name=name, signature="", account=account)
        if self.match is not None:
            u.update(match_score=0, group=(0, 0), queue=NOT_QUEUED, signed=0)
        return u

    def broadcast(self, main, sub, data, skip=None):
        for uid, link in list(self.links.items()):
            if uid != skip and not link.closed:
                try:
                    link.send(main, sub, data)
                except OSError:
                    pass


# Carried and bank gold of the accounts, shared by all rooms.
BANKS = {}
BANKS_LOCK = threading.Lock()


# ---- one connection ----

def read_logon(link):
    packet = link.recv_packet(15000)
    if packet is None:
        return None
    if packet.main != MAIN_LOGON or packet.sub != LOGON_USERID or len(packet.data) < LOGON_SIZE:
        link.log.write("conn %d error unexpected packet main=%d sub=%d size=%d"
                       % (link.number, packet.main, packet.sub, len(packet.data)))
        return None
    data = packet.data
    module, client, uid = struct.unpack_from("<III", data)
    key = read_text(data[12:78])
    size, kind = struct.unpack_from("<HB", data, 80)
    machine = data[84:84 + size] if kind == 34 else b""
    link.log.write("conn %d logon user=%d module=%08X client=%08X machine=%s"
                   % (link.number, uid, module, client, machine.hex().upper()))
    return uid, key


def find_account(uid):
    for account in logonserver.ACCOUNTS:
        if account[2] == uid:
            return account
    return None


def send_bulk(link, packets, what):
    """Sends many packets in few writes, logging one line for them."""
    chunk = []
    for main, sub, data in packets:
        chunk.append(link.cipher.encrypt(main, sub, data))
        if len(chunk) >= 200:
            link.send_raw(b"".join(chunk))
            chunk = []
    if chunk:
        link.send_raw(b"".join(chunk))
    link.log.write("conn %d sent %s=%d" % (link.number, what, len(packets)))


def logon(link, room, mode, me):
    """Sends the logon reply through the finish; False when the mode ends the
    connection on the way."""
    link.send(MAIN_LOGON, LOGON_SUCCESS)
    if mode == "close_success":
        return False
    chairs = {"chairs_0": 0, "chairs_101": 101}.get(mode, room.chairs)
    config = config_record(room.tables, chairs, room.server_type if room.match is None else SERVER_TYPE_MATCH)
    link.send(MAIN_CONFIG, CONFIG_SERVER, config[:15] if mode == "bad_config" else config)
    columns = column_record()
    if mode == "bad_columns":
        columns = struct.pack("<H", len(COLUMNS) + 1) + columns[2:]
    link.send(MAIN_CONFIG, CONFIG_COLUMN, columns)
    link.send(MAIN_CONFIG, CONFIG_FINISH)
    if room.match is not None:
        link.send(MAIN_MATCH, MATCH_CONFIG, match_config_record(int(room.match.get("min_gold", 100)), 64,
                                                                int(room.match.get("games", 3)),
                                                                room.match.get("condition", MATCH_CONDITION_TEXT)))
    if mode == "close_config":
        return False
    own = user_record(me)
    packets = [(MAIN_USER, USER_COME, own[:95] if mode == "bad_user" else own)]
    packets += [(MAIN_USER, USER_COME, user_record(u)) for u in room.users.values() if u["id"] != me["id"]]
    send_bulk(link, packets, "users")
    states = status_all_record(room.states)
    link.send(MAIN_STATUS, STATUS_ALL, states[:-1] if mode == "bad_status_all" else states)
    if mode == "close_users":
        return False
    link.send(MAIN_LOGON, LOGON_FINISH)
    return True


def after_logon(link, room, mode):
    """The scripted messages some modes send once in service."""
    if mode == "system_close":
        link.send(MAIN_SYSTEM, SYSTEM_MESSAGE, system_record(0x0012, SYSTEM_CLOSE_TEXT))
    elif mode == "system_keep":
        link.send(MAIN_SYSTEM, SYSTEM_MESSAGE, system_record(0x0021, SYSTEM_KEEP_TEXT))
    elif mode == "bad_seat":
        bot = next(iter(room.users.values()), None)
        if bot is not None:
            link.send(MAIN_USER, USER_STATUS, STATUS.pack(bot["id"], 0xFFFE, 0xFFFE, USER_SEATED))
            link.send(MAIN_USER, USER_STATUS, STATUS.pack(bot["id"], 0, 200, USER_SEATED))
    elif mode == "seat_leave":
        bot = room.users.get(room.seats.get((1, 0)))
        if bot is not None:
            leave_room(room, bot)
            newcomer = dict(bot, id=NEWCOMER_ID, game_id=300000 + NEWCOMER_ID, name="新来的玩家", table=NO_TABLE,
                            chair=NO_TABLE, status=USER_FREE)
            room.users[NEWCOMER_ID] = newcomer
            room.broadcast(MAIN_USER, USER_COME, user_record(newcomer))
    elif mode == "bad_chat":
        bot = next(iter(room.users.values()), None)
        if bot is not None:
            link.send(MAIN_USER, USER_CHAT, chat_record(bot["id"], 0, 0, "你好")[:-2])


def table_players(room, table):
    return [room.users[uid] for (t, _c), uid in room.seats.items() if t == table and uid in room.users]


def set_table_state(room, table, state):
    if table < len(room.states) and room.states[table] != state:
        room.states[table] = state
        for u in table_players(room, table):
            if u["status"] != USER_OFFLINE:
                u["status"] = USER_PLAYING if state & TABLE_PLAYING else USER_SEATED
        room.broadcast(MAIN_STATUS, STATUS_TABLE, struct.pack("<HBx", table, state))


def leave_seat(room, u):
    """Frees u's chair (not a looked-on one); the table stops playing when
    nobody is left at it."""
    table = u["table"]
    if u["status"] != USER_LOOKON and room.seats.get((table, u["chair"])) == u["id"]:
        del room.seats[(table, u["chair"])]
        if not table_players(room, table) and table < len(room.states):
            set_table_state(room, table, room.states[table] & ~TABLE_PLAYING)


def sit(link, room, me, data, lookon):
    request = parse_sit(data)
    if request is None:
        return False
    table, chair, password = request
    if not lookon and room.chairs > 9 and (table, chair) in room.seats:
        # a betting table's client always asks for chair 0: the server seats
        # it at the first free chair
        chair = next((c for c in range(room.chairs) if (table, c) not in room.seats), chair)
    if me["status"] == USER_PLAYING:
        refusal = PLAYING_TEXT
    elif table >= room.tables or chair >= room.chairs:
        refusal = SEAT_TEXT
    elif lookon and (table, chair) not in room.seats:
        refusal = EMPTY_TEXT
    elif not lookon and (table, chair) in room.seats:
        refusal = TAKEN_TEXT
    elif not lookon and table in room.passwords and password != room.passwords[table]:
        refusal = PASSWORD_TEXT
    else:
        refusal = None
    link.log.write("conn %d %s table=%d chair=%d password=%s -> %s"
                   % (link.number, "lookon" if lookon else "sit", table, chair, password, refusal or "ok"))
    if refusal is not None:
        link.send(MAIN_USER, USER_SIT_FAILED, b"\0\0" + ztext(refusal))
        return True
    leave_seat(room, me)
    me["table"], me["chair"] = table, chair
    if lookon:
        me["status"] = USER_LOOKON
    else:
        room.seats[(table, chair)] = me["id"]
        me["status"] = USER_SEATED
    room.broadcast(MAIN_USER, USER_STATUS, status_record(me))
    if not lookon and len(table_players(room, table)) >= room.chairs and table < len(room.states):
        set_table_state(room, table, room.states[table] | TABLE_PLAYING)
    return True


def standup(link, room, me):
    link.log.write("conn %d standup -> ok" % link.number)
    if me["table"] == NO_TABLE:
        return
    leave_seat(room, me)
    me["table"], me["chair"], me["status"] = NO_TABLE, NO_TABLE, USER_FREE
    room.broadcast(MAIN_USER, USER_STATUS, status_record(me))


def chat(link, room, me, data):
    line = parse_chat(data)
    if line is None:
        return False
    _sender, target, colour, text = line
    link.log.write("conn %d chat target=%d colour=%06X text=%s" % (link.number, target, colour, text))
    record = chat_record(me["id"], target, colour, text)
    if target == 0:
        room.broadcast(MAIN_USER, USER_CHAT, record)
    else:
        link.send(MAIN_USER, USER_CHAT, record)
        peer = room.links.get(target)
        if peer is not None and peer is not link and not peer.closed:
            peer.send(MAIN_USER, USER_CHAT, record)
    return True


def private_chat(link, room, me, data):
    """A short message: stamped with the server's time, echoed to the sender
    and passed to the target when he is connected to the room."""
    message = parse_private(data)
    if message is None:
        return False
    _sender, target, colour, text = message
    link.log.write("conn %d private target=%d colour=%06X text=%s" % (link.number, target, colour, text))
    record = private_record(me["id"], target, colour, text, time.localtime())
    link.send(MAIN_USER, USER_PRIVATE_CHAT, record)
    peer = room.links.get(target)
    if peer is not None and peer is not link and not peer.closed:
        peer.send(MAIN_USER, USER_PRIVATE_CHAT, record)
    return True


def bank(link, room, me, sub, data):
    sizes = {SERVICE_DEPOSIT: 8, SERVICE_WITHDRAW: 80, SERVICE_TRANSFER: 144, SERVICE_QUERY: 0}
    if len(data) != sizes[sub]:
        return False
    names = {SERVICE_DEPOSIT: "deposit", SERVICE_WITHDRAW: "withdraw", SERVICE_TRANSFER: "transfer",
             SERVICE_QUERY: "query"}
    amount = struct.unpack_from("<q", data)[0] if data else 0
    account = me["account"]
    with BANKS_LOCK:
        purse = BANKS.setdefault(me["id"], [me["gold"], BANK_START])
        failure, text = None, ""
        if sub == SERVICE_QUERY:
            pass
        elif amount <= 0:
            failure = "金额必须大于零！"
        elif sub == SERVICE_DEPOSIT:
            if me["status"] == USER_PLAYING:
                failure = "您正在游戏中，不能存入金币！"
            elif amount > purse[0]:
                failure = "您身上的金币不足！"
            else:
                purse[0] -= amount
                purse[1] += amount
                text = "存入成功！"
        else:
            digest = read_text(data[8:74] if sub == SERVICE_WITHDRAW else data[72:138])
            if digest != logonserver.account_digest(account):
                failure = "银行密码错误，请重新输入！"
            elif amount > purse[1]:
                failure = "您银行中的金币不足！"
            elif sub == SERVICE_WITHDRAW:
                purse[1] -= amount
                purse[0] += amount
                text = "取出成功！"
            else:
                recipient = logonserver.find_account(read_text(data[8:72]))
                if recipient is None:
                    failure = "赠送的帐号不存在！"
                elif recipient[2] == me["id"]:
                    failure = "不能赠送给自己！"
                else:
                    purse[1] -= amount
                    BANKS.setdefault(recipient[2], [recipient[5], BANK_START])[1] += amount
                    text = "赠送成功！"
        gold, bank_gold = purse
    link.log.write("conn %d bank %s amount=%d -> %s" % (link.number, names[sub], amount, failure or "ok"))
    if failure is not None:
        link.send(MAIN_SERVICE, SERVICE_FAILURE, ztext(failure))
        return True
    link.send(MAIN_SERVICE, SERVICE_SUCCESS, bank_result(gold, bank_gold, text))
    if gold != me["gold"]:
        me["gold"] = gold
        room.broadcast(MAIN_USER, USER_GOLD, struct.pack("<IIq", me["id"], 0, gold))
    link.send(MAIN_USER, USER_BANK_GOLD, struct.pack("<IIq", me["id"], 0, bank_gold))
    return True


def queue_place(room, u, place):
    """Puts a user in the line (0) or out of it and tells everybody."""
    u["queue"] = place
    room.broadcast(MAIN_MATCH, MATCH_QUEUE, MATCH_QUEUE_BODY.pack(u["id"], place, u["gold"]))


def form_group(link, room):
    """A full line becomes the next group, in the order its users came."""
    line = [u for u in room.users.values() if u.get("queue") == 0]
    if len(line) < room.players:
        return
    group = room.next_group
    room.next_group += 1
    for u in line[:room.players]:
        u["signed"] = 0
        u["group"] = (group, 1)
        queue_place(room, u, NOT_QUEUED)
        room.broadcast(MAIN_MATCH, MATCH_GROUP, MATCH_GROUP_BODY.pack(u["id"], 0, group, 1))
    link.log.write("conn %d match group=%d users=%s"
                   % (link.number, group, ",".join(str(u["id"]) for u in line[:room.players])))


def match_request(link, room, me, sub, data):
    """Sign-up, withdrawal and requeue of a match room (no bodies)."""
    if sub in (MATCH_SIGNUP, MATCH_QUIT, MATCH_REQUEUE) and len(data) != 0:
        return False
    if sub == MATCH_CONTINUE:
        what = "continue"
    elif sub in (MATCH_SIGNUP, MATCH_REQUEUE):
        if me["queue"] != NOT_QUEUED or me["group"] != (0, 0):
            what = "already"
        else:
            if sub == MATCH_SIGNUP:
                me["gold"] -= max(0, room.fee)
            me["signed"] = 1
            link.send(MAIN_MATCH, MATCH_SIGNUP, MATCH_SIGNUP_BODY.pack(me["id"], 1))
            queue_place(room, me, 0)
            what = "queued waiting=%d" % sum(1 for u in room.users.values() if u.get("queue") == 0)
            form_group(link, room)
    elif sub == MATCH_QUIT:
        if me["queue"] == NOT_QUEUED:
            what = "not queued"
        else:
            me["gold"] += max(0, room.fee)
            me["signed"] = 0
            queue_place(room, me, NOT_QUEUED)
            room.broadcast(MAIN_MATCH, MATCH_SIGNUP, MATCH_SIGNUP_BODY.pack(me["id"], 0))
            link.send(MAIN_MATCH, MATCH_LEFT)
            what = "left"
    else:
        what = "ignored"
    name = {MATCH_CONTINUE: "continue", MATCH_SIGNUP: "signup", MATCH_QUIT: "quit", MATCH_REQUEUE: "requeue"}
    link.log.write("conn %d match %s -> %s" % (link.number, name.get(sub, "sub=%d" % sub), what))
    return True


def parse_text_body(data, offset, size):
    """The text of size bytes at offset, or None when the sizes disagree or
    it is not terminated."""
    if size < 2 or size % 2 or offset + size != len(data) or data[offset + size - 2:offset + size] != b"\0\0":
        return None
    return read_text(data[offset:offset + size])


def invite(link, room, me, data):
    if len(data) != 8:
        return False
    table, _zero, uid = struct.unpack("<HHI", data)
    link.log.write("conn %d invite table=%d user=%d data=%s" % (link.number, table, uid, data.hex().upper()))
    peer = room.links.get(uid)
    if peer is not None and peer is not link and not peer.closed:
        peer.send(MAIN_USER, USER_INVITE, struct.pack("<HHI", table, 0, me["id"]))
    return True


def manage(link, room, me, sub, data):
    """A manager request, by the layouts the lobby sends; False when its
    size is wrong."""
    what = None
    if sub == MANAGE_WARNING and len(data) >= 8:
        size, _r, uid = struct.unpack_from("<HHI", data)
        text = parse_text_body(data, 8, size)
        if text is not None and size <= 1024:
            what = "warning user=%d text=%s" % (uid, text)
    elif sub == MANAGE_SYSTEM_MSG and len(data) >= 6:
        game, room_msg, broadcast, _r, size = struct.unpack_from("<BBBBH", data)
        text = parse_text_body(data, 6, size)
        if text is not None and size <= 1024:
            what = "sysmsg game=%d room=%d broadcast=%d text=%s" % (game, room_msg, broadcast, text)
    elif sub in (MANAGE_SEE_IP, MANAGE_KICK, MANAGE_FREEZE) and len(data) == 4:
        uid = struct.unpack("<I", data)[0]
        what = "%s user=%d" % ({MANAGE_SEE_IP: "seeip", MANAGE_KICK: "kick", MANAGE_FREEZE: "freeze"}[sub], uid)
        target = room.users.get(uid)
        if sub == MANAGE_KICK and target is not None and uid not in room.links:
            leave_room(room, target)
    elif sub == MANAGE_RIGHT and len(data) == 12:
        uid = struct.unpack_from("<I", data)[0]
        what = "right user=%d flags=%s" % (uid, "".join(str(b) for b in data[4:12]))
    elif sub == MANAGE_OPTION and len(data) >= 2:
        code, flag = data[0], data[1]
        reason = "" if len(data) == 2 else parse_text_body(data, 2, len(data) - 2)
        if reason is not None and len(data) <= 2 + 512:
            what = "option code=%d flag=%d reason=%s" % (code, flag, reason)
    elif sub == MANAGE_ROBOT and len(data) == 0:
        what = "robot"
    elif sub == MANAGE_UPDATE and len(data) == 1 and data[0] in (1, 2, 3):
        what = "update what=%d" % data[0]
    if what is None:
        return False
    link.log.write("conn %d manage %s data=%s" % (link.number, what, data.hex().upper()))
    return True


def dispatch(link, room, me, packet):
    """Answers one request; False for a request whose size is wrong."""
    main, sub, data = packet.main, packet.sub, packet.data
    if main == MAIN_MATCH and room.match is not None:
        return match_request(link, room, me, sub, data)
    if main == MAIN_USER and sub in (USER_SIT, USER_LOOKON_REQ):
        return sit(link, room, me, data, sub == USER_LOOKON_REQ)
    if main == MAIN_USER and sub == USER_STANDUP:
        standup(link, room, me)
        return True
    if main == MAIN_USER and sub == USER_CHAT:
        return chat(link, room, me, data)
    if main == MAIN_USER and sub == USER_INVITE_REQ:
        return invite(link, room, me, data)
    if main == MAIN_MANAGE:
        return manage(link, room, me, sub, data)
    if main == MAIN_USER and sub == USER_PRIVATE_CHAT:
        return private_chat(link, room, me, data)
    if main == MAIN_SERVICE and sub in (SERVICE_DEPOSIT, SERVICE_WITHDRAW, SERVICE_TRANSFER, SERVICE_QUERY):
        return bank(link, room, me, sub, data)
    if room.play is not None and main in (MAIN_GAME, MAIN_FRAME):
        taken = room.play.handle(link, room, me, main, sub, data)
        if taken is not None:
            return taken
    if main == MAIN_USER and sub == USER_RULE:
        what = "rule" if len(data) == 88 else None
    elif main == MAIN_USER and sub == USER_LEFT_GAME:
        what = "leftgame"
    elif main == MAIN_USER and sub == USER_BANK_NOTICE:
        what = "banknotice"
    elif main == MAIN_TASK and sub == 1:
        what = "task" if len(data) == 4 else None
    elif main == MAIN_GAME and sub == GAME_FRAME_TRIGGER:
        # the sender asks for a frame message: WORD sub, then its body
        if len(data) < 2:
            return False
        frame_sub = struct.unpack_from("<H", data)[0]
        link.log.write("conn %d frame trigger sub=%d size=%d" % (link.number, frame_sub, len(data) - 2))
        link.send(MAIN_FRAME, frame_sub, data[2:])
        return True
    elif main == MAIN_GAME:
        # a game message goes back to its sender as the game's answer
        link.log.write("conn %d game main=%d sub=%d size=%d data=%s" % (link.number, main, sub, len(data), data.hex()))
        link.send(main, sub, data)
        return True
    elif main == MAIN_FRAME and sub == FRAME_USER_CHAT:
        # a table chat goes back to its sender as it came
        link.log.write("conn %d frame chat size=%d data=%s" % (link.number, len(data), data.hex()))
        link.send(main, sub, data)
        return True
    elif main == MAIN_FRAME:
        what = "game"
    elif main == 0:
        return True  # the socket's own control messages
    else:
        what = "ignored"
    if what is None:
        return False
    link.log.write("conn %d %s main=%d sub=%d size=%d" % (link.number, what, main, sub, len(data)))
    return True


def serve(link, room, mode, scenario, stop=None):
    link.log.write("conn %d mode %s room=%d" % (link.number, mode, room.kind_id))
    request = read_logon(link)
    if request is None or mode == "close_logon":
        link.close()
        return
    uid, key = request
    account = find_account(uid)
    with room.lock:
        if mode in ("refuse", "refuse_empty", "refuse_move"):
            if mode == "refuse":
                body = logon_error_record(0, 0, REFUSE_TEXT)
            elif mode == "refuse_empty":
                body = logon_error_record(0, 0, "")
            else:
                others = [(k, s) for k, s, _p in game_servers(int(scenario.get("servers", 6))) if k != room.kind_id]
                kind_id, server_id = others[0] if others else (room.kind_id, 1)
                body = logon_error_record(server_id, kind_id, MOVE_TEXT)
            link.send(MAIN_LOGON, LOGON_ERROR, body)
            me = None
        elif account is None or key != logonserver.account_digest(account):
            link.send(MAIN_LOGON, LOGON_ERROR, logon_error_record(0, 0, KEY_TEXT))
            me = None
        elif uid in room.links:
            link.send(MAIN_LOGON, LOGON_ERROR, logon_error_record(0, 0, TWICE_TEXT))
            me = None
        else:
            me = room.user_for_account(account)
            room.users[uid] = me
            room.links[uid] = link
            try:
                ok = logon(link, room, mode, me)
            except OSError:
                ok = False
            if ok:
                room.broadcast(MAIN_USER, USER_COME, user_record(me), skip=uid)
                after_logon(link, room, mode)
            else:
                leave_room(room, me)
                me = None
    if me is None:
        if mode.startswith("close_"):
            link.close()
        else:
            link.wait_close(10000)
            link.close()
        return
    if mode == "close_service":
        time.sleep(0.5)
        with room.lock:
            leave_room(room, me)
        link.close()
        return
    try:
        for _ in range(MAX_PACKETS):
            if stop is not None and stop.is_set():
                break
            try:
                packet = link.recv_packet(1000)
            except zqserver.zqpacket.CipherError as e:
                link.log.write("conn %d error %s" % (link.number, e))
                break
            if packet is None:
                if link.closed or time.monotonic() >= link.deadline:
                    break
                continue
            with room.lock:
                if not dispatch(link, room, me, packet):
                    link.log.write("conn %d error bad request main=%d sub=%d size=%d"
                                   % (link.number, packet.main, packet.sub, len(packet.data)))
    finally:
        with room.lock:
            leave_room(room, me)
        link.close()


def leave_room(room, me):
    """Takes the user out of the room and tells the others."""
    if room.users.get(me["id"]) is not me:
        return
    leave_seat(room, me)
    del room.users[me["id"]]
    room.links.pop(me["id"], None)
    gone = dict(me, status=USER_NONE)
    room.broadcast(MAIN_USER, USER_STATUS, status_record(gone))


# ---- listening ----

def run(scenario, log, port=0, port_file=None, stop=None):
    """Serves until the scenario's time is up, or stop (a threading.Event)
    is set."""
    timeout = min(max(float(scenario.get("timeout", 30)), 0.0), MAX_TIMEOUT)
    deadline = time.monotonic() + timeout
    modes = scenario.get("connections")
    limit = min(len(modes), MAX_CONNECTIONS) if modes is not None else MAX_CONNECTIONS
    if not port:
        port = int(scenario.get("port", 0))
    wanted = scenario.get("kinds")
    rooms, listeners = [], []
    for index, kind in enumerate(logonserver.KINDS):
        if wanted is not None and kind[1] not in wanted:
            continue
        try:
            listener = logonserver.Listener(zqserver.HOST, port + index if port else 0)
        except OSError as e:
            log.write("error listen %d failed: %s" % (port + index, e))
            continue
        rooms.append(Room(index, kind, scenario))
        listeners.append(listener)
        log.write("listen %d room=%d tables=%d chairs=%d users=%d"
                  % (listener.port, kind[1], rooms[-1].tables, rooms[-1].chairs, len(rooms[-1].users)))
    if not listeners:
        log.write("done errors=%d" % log.errors)
        return
    if port_file:
        with open(port_file + ".tmp", "w") as f:
            f.write("".join("%d\n" % listener.port for listener in listeners))
        os.replace(port_file + ".tmp", port_file)

    lock = threading.Lock()
    state = {"accepted": 0}
    workers = []

    def serve_safely(link, room, mode):
        try:
            serve(link, room, mode, scenario, stop)
        except (zqserver.ScenarioError, OSError, ValueError, KeyError) as e:
            log.write("conn %d error %s" % (link.number, e))
            link.close()

    def accept_loop(listener, room):
        while time.monotonic() < deadline and not (stop is not None and stop.is_set()):
            with lock:
                if state["accepted"] >= limit:
                    return
            try:
                conn, _addr = listener.sock.accept()
            except socket.timeout:
                continue
            except OSError:
                return
            with lock:
                if state["accepted"] >= limit:
                    conn.close()
                    return
                state["accepted"] += 1
                number = state["accepted"]
            conn.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
            link = zqserver.Link(conn, number, log, deadline)
            mode = modes[number - 1] if modes is not None else "normal"
            worker = threading.Thread(target=serve_safely, args=(link, room, mode), daemon=True)
            worker.start()
            with lock:
                workers.append(worker)

    zqserver.run_listeners([(accept_loop, pair) for pair in zip(listeners, rooms)], listeners, workers, lock,
                           deadline, log)


load_plays()


def main(argv=None):
    return zqserver.run_command_line(run, __doc__.split("\n\n")[0], argv)


if __name__ == "__main__":
    sys.exit(main())
