"""The local game server against a Python client: the logon road, seats,
chat, the bank, the scenario switches and the big room."""

import os
import socket
import struct
import sys
import tempfile
import threading
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import gameserver as gs  # noqa: E402
import logonserver  # noqa: E402
import zqpacket  # noqa: E402
import zqserver  # noqa: E402

PLAYER1, PLAYER2, PLAYER3 = logonserver.ACCOUNTS[:3]


class Server:
    """The game server on free ports in a thread, with its log."""

    def __init__(self, scenario):
        self.folder = tempfile.TemporaryDirectory()
        port_file = os.path.join(self.folder.name, "port")
        self.log = zqserver.ServerLog(os.path.join(self.folder.name, "log"))
        scenario = dict({"timeout": 30}, **scenario)
        self.stop = threading.Event()
        self.thread = threading.Thread(target=gs.run, args=(scenario, self.log, 0, port_file, self.stop),
                                       daemon=True)
        self.thread.start()
        for _ in range(500):
            if os.path.exists(port_file):
                break
            time.sleep(0.01)
        with open(port_file) as f:
            self.ports = [int(line) for line in f.read().split()]

    def lines(self, word):
        return [line for line in list(self.log.lines) if (" %s " % word) in line]

    def wait_for(self, text, ms=5000):
        end = time.monotonic() + ms / 1000.0
        while time.monotonic() < end:
            if any(line.startswith(text) for line in list(self.log.lines)):
                return True
            time.sleep(0.01)
        return False

    def errors(self):
        return [line for line in list(self.log.lines) if " error " in line or line.startswith("error ")]

    def close(self):
        self.stop.set()
        self.thread.join(15)
        self.log.close()
        self.folder.cleanup()


class Client:
    """The lobby's side of one room connection."""

    def __init__(self, port, key=0x1234):
        self.sock = socket.create_connection(("127.0.0.1", port), timeout=10)
        self.cipher = zqpacket.ClientCipher(key)
        self.buffer = b""
        self.closed = False

    def send(self, main, sub, data=b""):
        self.sock.sendall(self.cipher.encrypt(main, sub, data))

    def logon(self, account, key=None):
        self.send(gs.MAIN_LOGON, gs.LOGON_USERID,
                  gs.logon_request(account[2], logonserver.digest(account[1]) if key is None else key,
                                   machine=b"\x11" * 6))

    def recv(self, ms=5000):
        """The next packet, or None when the server closed or ms ran out."""
        end = time.monotonic() + ms / 1000.0
        while True:
            if len(self.buffer) >= 4:
                size = struct.unpack_from("<H", self.buffer)[0]
                if len(self.buffer) >= size:
                    packet = self.cipher.decrypt(self.buffer[:size])
                    self.buffer = self.buffer[size:]
                    return packet
            left = end - time.monotonic()
            if left <= 0 or self.closed:
                return None
            self.sock.settimeout(left)
            try:
                chunk = self.sock.recv(65536)
            except socket.timeout:
                return None
            except OSError:
                chunk = b""
            if not chunk:
                self.closed = True
                continue
            self.buffer += chunk

    def until(self, main, sub, ms=5000):
        """Packets up to and including the first main/sub."""
        packets = []
        for _ in range(20000):
            packet = self.recv(ms)
            if packet is None:
                break
            packets.append(packet)
            if (packet.main, packet.sub) == (main, sub):
                break
        return packets

    def enter(self, account):
        self.logon(account)
        return self.until(gs.MAIN_LOGON, gs.LOGON_FINISH)

    def rest(self, ms=300):
        """Everything the server sends within ms (or up to its close)."""
        packets = []
        for _ in range(20000):
            packet = self.recv(ms)
            if packet is None:
                break
            packets.append(packet)
        return packets

    def close(self):
        self.sock.close()


def heads(packets):
    return [(p.main, p.sub) for p in packets]


def statuses(packets):
    return [struct.unpack("<IHHB", p.data[:9]) for p in packets if (p.main, p.sub) == (2, 7)]


class RecordTest(unittest.TestCase):
    """Each record the server writes is read back by the same module's
    reader, as the other side reads it."""

    def test_user_record_round_trip(self):
        u = dict(id=10001, game_id=200001, face=3, gender=2, member=1, master=0, table=5, chair=2,
                 status=gs.USER_READY, gold=-7, score=1 << 40, wins=4, losses=5, draws=6, flees=7,
                 experience=8, name="测试玩家" * 10, signature="签名")
        back = gs.parse_user_record(gs.user_record(u))
        self.assertEqual("测试玩家" * 7 + "测试玩", back.pop("name"))   # 31 characters
        self.assertEqual({k: v for k, v in u.items() if k != "name"}, back)

    def test_chat_and_sit_round_trip_and_bad_sizes(self):
        self.assertEqual((10001, 0, 0xFF, "你好"), gs.parse_chat(gs.chat_record(10001, 0, 0xFF, "你好")))
        self.assertEqual(20 + 6, len(gs.chat_record(1, 2, 3, "你好")))
        self.assertEqual((3, 1, "888"), gs.parse_sit(gs.sit_request(3, 1, "888")))
        self.assertEqual(8, len(gs.sit_request(0, 0)))
        for bad in (gs.chat_record(1, 0, 0, "ab")[:-1], gs.chat_record(1, 0, 0, "ab") + b"\0", b"\0" * 19):
            self.assertIsNone(gs.parse_chat(bad))
        for bad in (gs.sit_request(1, 1)[:-1], gs.sit_request(1, 1, "x") + b"\0\0", b"\0" * 7):
            self.assertIsNone(gs.parse_sit(bad))
        stamp = time.localtime()
        private = gs.private_record(10001, 10002, 0xFF, "在吗", stamp)
        self.assertEqual(32 + 6, len(private))
        self.assertEqual((stamp.tm_year, stamp.tm_mon), struct.unpack_from("<HH", private))
        self.assertEqual((10001, 10002, 0xFF, "在吗"), gs.parse_private(private))
        for bad in (private[:-1], private + b"\0\0", private[:31], private[:16] + b"\3\0" + private[18:35]):
            self.assertIsNone(gs.parse_private(bad))


class LogonTest(unittest.TestCase):
    def setUp(self):
        self.server = Server({"connections": ["normal"] * 4})
        self.client = Client(self.server.ports[0])

    def tearDown(self):
        self.client.close()
        self.server.close()

    def test_logon_road_in_order_with_the_own_user_first(self):
        packets = self.client.enter(PLAYER1)
        got = heads(packets)
        users = [p for p in packets if (p.main, p.sub) == (2, 6)]
        self.assertEqual([(1, 100), (3, 100), (3, 103), (3, 104)] + [(2, 6)] * len(users) + [(4, 100), (1, 102)], got)
        self.assertEqual(21, len(users))
        own = gs.parse_user_record(users[0].data)
        self.assertEqual((10001, "player1", gs.NO_TABLE, gs.USER_FREE, 50000),
                         (own["id"], own["name"], own["table"], own["status"], own["gold"]))
        self.assertEqual(len(users), len({gs.parse_user_record(p.data)["id"] for p in users}))
        _z, kind, tables, chairs, _v, _w, _d = struct.unpack("<HHHHHHI", packets[1].data)
        self.assertEqual((2, 60, 4), (kind, tables, chairs))
        count = struct.unpack_from("<H", packets[2].data)[0]
        self.assertEqual(2 + 36 * count, len(packets[2].data))
        self.assertEqual(tables, struct.unpack_from("<H", packets[-2].data)[0])
        self.assertEqual(2 + tables, len(packets[-2].data))
        # a seated user's table is named in the states: table 0 plays, 4 is locked
        self.assertEqual((gs.TABLE_PLAYING, gs.TABLE_LOCKED), (packets[-2].data[2], packets[-2].data[6]))
        self.assertIn("conn 1 logon user=10001 module=0000000A client=01000000 machine=111111111111000000000000",
                      self.server.log.lines)
        self.assertEqual([], self.server.errors())

    def test_a_wrong_token_or_a_second_logon_is_refused(self):
        self.client.logon(PLAYER1, key="0" * 32)
        packets = self.client.rest(1000)
        self.assertEqual([(1, 101)], heads(packets))
        self.assertEqual(gs.KEY_TEXT, gs.read_text(packets[0].data[4:]))
        first, second = Client(self.server.ports[0]), Client(self.server.ports[0])
        try:
            first.enter(PLAYER1)
            second.logon(PLAYER1)
            packets = second.rest(1000)
            self.assertEqual([(1, 101)], heads(packets))
            self.assertEqual(gs.TWICE_TEXT, gs.read_text(packets[0].data[4:]))
        finally:
            first.close()
            second.close()


class RoomTest(unittest.TestCase):
    """Two players in the 4-chair room."""

    def setUp(self):
        self.server = Server({"kinds": [10], "users": 8})
        self.a, self.b = Client(self.server.ports[0]), Client(self.server.ports[0])
        self.a.enter(PLAYER1)
        self.b.enter(PLAYER2)
        arrival = self.a.until(2, 6)
        self.assertEqual(10002, gs.parse_user_record(arrival[-1].data)["id"])

    def tearDown(self):
        self.a.close()
        self.b.close()
        self.server.close()

    def test_seats_change_for_everybody_and_refusals_go_to_the_asker(self):
        # table 1 has 3 of its 4 chairs taken, table 5 is empty, table 4 is locked
        steps = [
            (self.a, gs.USER_SIT, gs.sit_request(5, 0), [(10001, 5, 0, gs.USER_SEATED)], None),
            (self.b, gs.USER_SIT, gs.sit_request(5, 0), [], gs.TAKEN_TEXT),
            (self.b, gs.USER_SIT, gs.sit_request(4, 1), [], gs.PASSWORD_TEXT),
            (self.b, gs.USER_SIT, gs.sit_request(60, 0), [], gs.SEAT_TEXT),
            (self.b, gs.USER_LOOKON_REQ, gs.sit_request(5, 1), [], gs.EMPTY_TEXT),
            (self.b, gs.USER_LOOKON_REQ, gs.sit_request(5, 0), [(10002, 5, 0, gs.USER_LOOKON)], None),
            (self.b, gs.USER_SIT, gs.sit_request(4, 1, "888"), [(10002, 4, 1, gs.USER_SEATED)], None),
            (self.a, gs.USER_STANDUP, b"", [(10001, 0xFFFF, 0xFFFF, gs.USER_FREE)], None),
        ]
        for asker, sub, body, changes, refusal in steps:
            asker.send(2, sub, body)
            for client in (self.a, self.b):
                packets = client.rest(300)
                self.assertEqual(changes, statuses(packets), (sub, body))
                failed = [gs.read_text(p.data[2:]) for p in packets if (p.main, p.sub) == (2, 15)]
                self.assertEqual([refusal] if refusal and client is asker else [], failed)
        self.assertEqual([], self.server.errors())

    def test_a_betting_table_seats_at_its_first_free_chair(self):
        # the client of a 100-chair table asks for chair 0; table 1 holds 3
        server = Server({"kinds": [20], "users": 30})
        client = Client(server.ports[0])
        try:
            client.enter(PLAYER1)
            cases = [(gs.sit_request(1, 0), (10001, 1, 3, gs.USER_SEATED)),
                     (gs.sit_request(1, 5), (10001, 1, 5, gs.USER_SEATED)),
                     (gs.sit_request(0, 0), (10001, 0, 12, gs.USER_SEATED))]
            for body, status in cases:
                client.send(2, gs.USER_SIT, body)
                packets = client.rest(300)
                self.assertEqual([status], statuses(packets), body)
                self.assertEqual([], [p for p in packets if (p.main, p.sub) == (2, 15)])
            self.assertEqual([], server.errors())
        finally:
            client.close()
            server.close()

    def test_the_last_chair_starts_the_table_and_a_leaver_is_announced(self):
        self.a.send(2, gs.USER_SIT, gs.sit_request(1, 3))
        packets = self.b.rest(300)
        self.assertEqual([(2, 7), (4, 101)], heads(packets))
        self.assertEqual((1, gs.TABLE_PLAYING), struct.unpack("<HBx", packets[1].data))
        self.assertEqual(heads(packets), heads(self.a.rest(300)))
        self.a.send(2, gs.USER_SIT, gs.sit_request(5, 0))
        self.assertEqual([(2, 15)], heads(self.a.rest(300)))   # playing: no change of seat
        self.a.close()
        packets = self.b.rest(1000)
        self.assertEqual([(10001, 1, 3, gs.USER_NONE)], statuses(packets))
        self.assertEqual(packets[0].data[:4], struct.pack("<I", 10001))
        # a newcomer sees the table playing and the leaver gone
        c = Client(self.server.ports[0])
        try:
            packets = c.enter(PLAYER3)
            ids = [gs.parse_user_record(p.data)["id"] for p in packets if (p.main, p.sub) == (2, 6)]
            self.assertEqual(10003, ids[0])
            self.assertIn(10002, ids)
            self.assertNotIn(10001, ids)
            self.assertEqual(gs.TABLE_PLAYING, packets[-2].data[2 + 1])
        finally:
            c.close()

    def test_chat_goes_to_all_and_a_whisper_to_its_two_users(self):
        self.a.send(2, gs.USER_CHAT, gs.chat_record(999, 0, 0x0000FF, "大家好"))
        for client in (self.a, self.b):
            self.assertEqual([(10001, 0, 0xFF, "大家好")], [gs.parse_chat(p.data) for p in client.rest(300)])
        bot = 20001
        self.a.send(2, gs.USER_CHAT, gs.chat_record(10001, bot, 0, "悄悄话"))
        self.assertEqual([(10001, bot, 0, "悄悄话")], [gs.parse_chat(p.data) for p in self.a.rest(300)])
        self.assertEqual([], self.b.rest(300))
        self.a.send(2, gs.USER_CHAT, gs.chat_record(10001, 0, 0, "ab")[:-1])
        self.assertEqual([], self.b.rest(300))
        self.assertEqual(["conn 1 error bad request main=2 sub=16 size=25"], self.server.errors())

    def test_a_short_message_goes_back_to_its_sender_and_to_its_target(self):
        zero = time.struct_time((0,) * 9)
        self.a.send(2, gs.USER_PRIVATE_CHAT, gs.private_record(999, 10002, 0x00FF00, "在吗", zero))
        for client in (self.a, self.b):
            packets = client.rest(300)
            self.assertEqual([(10001, 10002, 0x00FF00, "在吗")], [gs.parse_private(p.data) for p in packets])
            # stamped by the server
            self.assertEqual(time.localtime().tm_year, struct.unpack_from("<H", packets[0].data)[0])
        bot = 20001
        self.a.send(2, gs.USER_PRIVATE_CHAT, gs.private_record(10001, bot, 0, "你好", zero))
        self.assertEqual([(10001, bot, 0, "你好")], [gs.parse_private(p.data) for p in self.a.rest(300)])
        self.assertEqual([], self.b.rest(300))
        self.a.send(2, gs.USER_PRIVATE_CHAT, gs.private_record(10001, 10002, 0, "ab", zero)[:-1])
        self.assertEqual([], self.b.rest(300))
        self.assertEqual(["conn 1 private target=10002 colour=00FF00 text=在吗",
                          "conn 1 private target=20001 colour=000000 text=你好"], self.server.lines("private"))
        self.assertEqual(["conn 1 error bad request main=2 sub=17 size=37"], self.server.errors())

    def test_a_game_message_comes_back_to_its_sender_only(self):
        body = bytes(range(16))
        self.a.send(100, 1, body)
        self.a.send(100, 2)
        self.a.send(101, 101, b"\x00")
        packets = self.a.rest(300)
        self.assertEqual([(100, 1, body), (100, 2, b"")], [(p.main, p.sub, p.data) for p in packets])
        self.assertEqual([], self.b.rest(300))
        self.assertEqual([], self.server.errors())
        self.assertEqual(["conn 1 game main=100 sub=1 size=16 data=" + body.hex(),
                          "conn 1 game main=100 sub=2 size=0 data=", "conn 1 game main=101 sub=101 size=1"],
                         [line for line in self.server.lines("game")])

    def test_a_frame_message_asked_for_and_a_table_chat_come_back_to_their_sender(self):
        notice = gs.system_record(0x0100, "欢迎光临")
        self.a.send(100, gs.GAME_FRAME_TRIGGER, struct.pack("<H", 108) + notice)
        text = "你好".encode("utf-16-le") + b"\0\0"
        chat = struct.pack("<H2xII64xI", len(text), 0xFF, 10001, 0) + text
        self.a.send(101, 107, chat)
        self.a.send(100, gs.GAME_FRAME_TRIGGER, b"\x6c")
        packets = self.a.rest(300)
        self.assertEqual([(101, 108, notice), (101, 107, chat)], [(p.main, p.sub, p.data) for p in packets])
        self.assertEqual([], self.b.rest(300))
        self.assertEqual(["conn 1 frame trigger sub=108 size=%d" % len(notice),
                          "conn 1 frame chat size=%d data=%s" % (len(chat), chat.hex())], self.server.lines("frame"))
        self.assertEqual(["conn 1 error bad request main=100 sub=240 size=1"], self.server.errors())


class ServerTypeTest(unittest.TestCase):
    def test_the_configuration_names_the_server_type(self):
        server = Server({"kinds": [10], "users": 2, "server_type": 1})
        client = Client(server.ports[0])
        try:
            packets = client.enter(PLAYER1)
            self.assertEqual((3, 100), (packets[1].main, packets[1].sub))
            self.assertEqual(1, struct.unpack_from("<H", packets[1].data, 2)[0])
        finally:
            client.close()
            server.close()


class ManageTest(unittest.TestCase):
    """A manager's requests and the invitation, read by their layouts."""

    def test_manager_requests_by_table(self):
        server = Server({"kinds": [10], "users": 4, "manager": {"order": 1, "rights": 0x3FFFF}})
        a, b = Client(server.ports[0]), Client(server.ports[0])
        packets = a.enter(PLAYER1)
        own = [p for p in packets if (p.main, p.sub) == (2, 6)][0]
        self.assertEqual((1, 0x3FFFF), struct.unpack_from("<BxI", own.data, 14)[:1] + struct.unpack_from("<I", own.data, 20))
        b.enter(PLAYER2)
        a.until(2, 6)
        text = gs.ztext("警告")
        bot = 20001
        # (main, sub, body, the log line's end, or None for a refused size)
        cases = [
            (5, 1, struct.pack("<HHI", len(text), 0, 10002) + text, "warning user=10002 text=警告"),
            (5, 1, struct.pack("<HHI", len(text) + 2, 0, 10002) + text, None),
            (5, 2, struct.pack("<BBBBH", 1, 0, 1, 0, len(text)) + text, "sysmsg game=1 room=0 broadcast=1 text=警告"),
            (5, 2, struct.pack("<BBBBH", 1, 0, 1, 0, len(text)) + text[:-2], None),
            (5, 3, struct.pack("<I", 10002), "seeip user=10002"),
            (5, 5, struct.pack("<I", 10002), "freeze user=10002"),
            (5, 6, struct.pack("<I", 10002) + bytes([1, 0, 1, 0, 0, 1, 0, 1]), "right user=10002 flags=10100101"),
            (5, 6, struct.pack("<I", 10002), None),
            (5, 7, bytes([3, 0]), "option code=3 flag=0 reason="),
            (5, 7, bytes([6, 1]) + gs.ztext("维护"), "option code=6 flag=1 reason=维护"),
            (5, 7, bytes([6, 1]) + "维护".encode("utf-16-le"), None),
            (5, 8, b"", "robot"),
            (5, 9, bytes([2]), "update what=2"),
            (5, 9, bytes([4]), None),
            (2, 20, struct.pack("<HHI", 3, 0, 10002), None),
            (5, 4, struct.pack("<I", bot), "kick user=%d" % bot),
        ]
        def next_line(before):
            for _ in range(500):
                found = [line for line in list(server.log.lines)[before:]
                         if line.startswith(("conn 1 manage", "conn 1 invite", "conn 1 error"))]
                if found:
                    return found[0]
                time.sleep(0.01)
            return None

        for main, sub, body, end in cases:
            before = len(server.log.lines)
            a.send(main, sub, body)
            line = next_line(before)
            if (main, sub) == (2, 20):
                self.assertEqual("conn 1 invite table=3 user=10002 data=" + body.hex().upper(), line)
            elif end is None:
                self.assertEqual("conn 1 error bad request main=%d sub=%d size=%d" % (main, sub, len(body)), line)
            else:
                self.assertEqual("conn 1 manage %s data=%s" % (end, body.hex().upper()), line)
        # the invited player hears of it; the kicked user leaves the room
        invited = b.until(2, 19)
        self.assertEqual((3, 0, 10001), struct.unpack("<HHI", invited[-1].data))
        left = [s for s in statuses(a.rest(500)) if s[0] == bot]
        self.assertEqual([gs.USER_NONE], [s[3] for s in left])
        a.close()
        b.close()
        server.close()


class BankTest(unittest.TestCase):
    def test_bank_requests_by_table(self):
        server = Server({"kinds": [10]})
        client = Client(server.ports[0])
        good = logonserver.digest(PLAYER1[1])

        def withdraw(amount, digest):
            return struct.pack("<q", amount) + gs.wtext(digest, 33) + b"\0" * 6

        def transfer(amount, account, digest):
            return struct.pack("<q", amount) + gs.wtext(account, 32) + gs.wtext(digest, 33) + b"\0" * 6

        # (sub, body, carried and bank gold after it or the failure text)
        cases = [
            (gs.SERVICE_QUERY, b"", (50000, 100000)),
            (gs.SERVICE_DEPOSIT, struct.pack("<q", 20000), (30000, 120000)),
            (gs.SERVICE_DEPOSIT, struct.pack("<q", 30001), "您身上的金币不足！"),
            (gs.SERVICE_DEPOSIT, struct.pack("<q", 0), "金额必须大于零！"),
            (gs.SERVICE_WITHDRAW, withdraw(5000, "0" * 32), "银行密码错误，请重新输入！"),
            (gs.SERVICE_WITHDRAW, withdraw(120001, good), "您银行中的金币不足！"),
            (gs.SERVICE_WITHDRAW, withdraw(5000, good), (35000, 115000)),
            (gs.SERVICE_TRANSFER, transfer(100, "nobody", good), "赠送的帐号不存在！"),
            (gs.SERVICE_TRANSFER, transfer(100, "player1", good), "不能赠送给自己！"),
            (gs.SERVICE_TRANSFER, transfer(15000, "player2", good), (35000, 100000)),
        ]
        try:
            client.enter(PLAYER1)
            for sub, body, want in cases:
                client.send(12, sub, body)
                packets = client.rest(300)
                if isinstance(want, str):
                    self.assertEqual([(12, 6)], heads(packets), want)
                    self.assertEqual(want, gs.read_text(packets[0].data))
                    continue
                self.assertEqual((12, 5), heads(packets)[0], want)
                self.assertEqual(want, struct.unpack_from("<qq", packets[0].data))
                gold = [struct.unpack("<IIq", p.data)[2] for p in packets if (p.main, p.sub) == (2, 11)]
                bank = [struct.unpack("<IIq", p.data)[2] for p in packets if (p.main, p.sub) == (2, 10)]
                self.assertEqual(([want[0]] if sub in (1, 2) else [], [want[1]]), (gold, bank))
            self.assertEqual(115000, gs.BANKS[10002][1])
            self.assertEqual([], server.errors())
            client.send(12, gs.SERVICE_DEPOSIT, b"\0" * 9)
            self.assertEqual([], client.rest(300))
            self.assertEqual(["conn 1 error bad request main=12 sub=1 size=9"], server.errors())
        finally:
            client.close()
            server.close()
            gs.BANKS.clear()


class ModeTest(unittest.TestCase):
    """What each scenario switch sends, up to the close or the finish."""

    def test_modes(self):
        def own_user_size(packets):
            return [len(p.data) for p in packets if (p.main, p.sub) == (2, 6)][:1]

        def chairs(packets):
            return [struct.unpack_from("<H", p.data, 6)[0] for p in packets if (p.main, p.sub) == (3, 100)]

        def columns(packets):
            return [(struct.unpack_from("<H", p.data)[0], (len(p.data) - 2) // 36)
                    for p in packets if (p.main, p.sub) == (3, 103)]

        def states(packets):
            return [(struct.unpack_from("<H", p.data)[0], len(p.data) - 2)
                    for p in packets if (p.main, p.sub) == (4, 100)]

        def system(packets):
            return [(struct.unpack_from("<H", p.data)[0], gs.read_text(p.data[4:]))
                    for p in packets if (p.main, p.sub) == (10, 100)]

        def seats(packets):
            return [s[1:3] for s in statuses(packets)]

        def chats(packets):
            return [(struct.unpack_from("<H", p.data)[0] + 20, len(p.data)) for p in packets if (p.main, p.sub) == (2, 16)]

        def logon_error(packets):
            return [(struct.unpack_from("<HH", p.data), gs.read_text(p.data[4:])) for p in packets
                    if (p.main, p.sub) == (1, 101)]

        road = [(1, 100), (3, 100), (3, 103), (3, 104)]
        # mode, heads before the users, what a probe of all packets gives, the server closes
        cases = [
            ("refuse", [(1, 101)], logon_error, [((0, 0), gs.REFUSE_TEXT)], False),
            ("refuse_move", [(1, 101)], logon_error, [((101, 20), gs.MOVE_TEXT)], False),
            ("refuse_empty", [(1, 101)], lambda p: [len(x.data) for x in p], [4], False),
            ("close_logon", [], heads, [], True),
            ("close_success", [(1, 100)], heads, [(1, 100)], True),
            ("close_config", road, heads, road, True),
            ("close_users", road, lambda p: heads(p)[-2:], [(2, 6), (4, 100)], True),
            ("close_service", road, lambda p: heads(p)[-1:], [(1, 102)], True),
            ("bad_config", [(1, 100), (3, 100)], lambda p: [len(p[1].data)], [15], False),
            ("chairs_0", road, chairs, [0], False),
            ("chairs_101", road, chairs, [101], False),
            ("bad_columns", road, columns, [(11, 10)], False),
            ("bad_user", road, own_user_size, [95], False),
            ("bad_status_all", road, states, [(60, 59)], False),
            ("system_close", road, system, [(0x12, gs.SYSTEM_CLOSE_TEXT)], False),
            ("system_keep", road, system, [(0x21, gs.SYSTEM_KEEP_TEXT)], False),
            ("bad_seat", road, seats, [(0xFFFE, 0xFFFE), (0, 200)], False),
            ("bad_chat", road, chats, [(26, 24)], False),
            ("seat_leave", road, lambda p: statuses(p) + [gs.parse_user_record(x.data)["id"] for x in p[-1:]],
             [(20005, 1, 0, gs.USER_NONE), gs.NEWCOMER_ID], False),
        ]
        server = Server({"kinds": [10], "connections": [c[0] for c in cases]})
        try:
            for number, (mode, first, probe, want, closes) in enumerate(cases, 1):
                client = Client(server.ports[0])
                try:
                    client.logon(PLAYER1)
                    packets = client.until(1, 102, 1500) + client.rest(700)
                    self.assertEqual(first, heads(packets)[:len(first)], mode)
                    self.assertEqual(want, probe(packets), mode)
                    self.assertEqual(closes, client.closed, mode)
                finally:
                    client.close()
                # the server lets the user go before the next logon of his
                server.wait_for("conn %d closed" % number)
            self.assertEqual([], server.errors())
        finally:
            server.close()


class MatchRoomTest(unittest.TestCase):
    """A match room: the configuration, the users' match heads, the sign-up
    into the line, the group once it is full, the withdrawal."""

    def setUp(self):
        self.server = Server({"kinds": [10], "users": 3, "connections": ["normal"] * 3,
                              "match": {"players": 3, "fee": 100, "queued": 1}})
        self.clients = []

    def tearDown(self):
        for client in self.clients:
            client.close()
        self.server.close()

    def enter(self, account):
        client = Client(self.server.ports[0])
        self.clients.append(client)
        return client, client.enter(account)

    def test_records_round_trip(self):
        u = dict(id=10001, game_id=200001, face=3, gender=2, member=1, master=0, table=gs.NO_TABLE,
                 chair=gs.NO_TABLE, status=gs.USER_FREE, gold=500, score=-3, experience=8, match_score=77,
                 group=(5, 1), queue=2, signed=1, name="选手")
        self.assertEqual(88 + 4 + 6, len(gs.user_record(u)))
        self.assertEqual(u, gs.parse_user_record(gs.user_record(u), match=True))
        self.assertEqual((300, 64, 3, "金币满100即可报名"),
                         gs.parse_match_config(gs.match_config_record(300, 64, 3, "金币满100即可报名")))
        self.assertEqual(8 + 64, len(gs.match_config_record(0, 0, 0, "条" * 40)))

    def test_signup_group_and_withdrawal(self):
        first, packets = self.enter(PLAYER1)
        got = heads(packets)
        self.assertEqual(gs.SERVER_TYPE_MATCH, struct.unpack_from("<H", packets[1].data, 2)[0])
        self.assertEqual([(1, 100), (3, 100), (3, 103), (3, 104), (6, 9)], got[:5])
        self.assertEqual((100, 64, 3, gs.MATCH_CONDITION_TEXT), gs.parse_match_config(packets[4].data))
        users = [gs.parse_user_record(p.data, match=True) for p in packets if (p.main, p.sub) == (2, 6)]
        self.assertEqual([10001, gs.NOT_QUEUED], [users[0]["id"], users[0]["queue"]])
        self.assertEqual([0, gs.NOT_QUEUED, gs.NOT_QUEUED], [u["queue"] for u in users[1:]])
        self.assertTrue(all(u["table"] == gs.NO_TABLE for u in users))
        # The sign-up: the fee is paid, the line holds two.
        first.send(gs.MAIN_MATCH, gs.MATCH_SIGNUP)
        reply = first.until(gs.MAIN_MATCH, gs.MATCH_QUEUE)
        self.assertEqual([(6, 2), (6, 6)], heads(reply))
        self.assertEqual((10001, 1), struct.unpack_from("<IB", reply[0].data))
        self.assertEqual((10001, 0, 50000 - 100), gs.MATCH_QUEUE_BODY.unpack(reply[1].data))
        self.assertTrue(self.server.wait_for("conn 1 match signup -> queued waiting=2"))
        # A second sign-up is refused; the third user fills the line.
        first.send(gs.MAIN_MATCH, gs.MATCH_SIGNUP)
        self.assertTrue(self.server.wait_for("conn 1 match signup -> already"))
        second, _ = self.enter(PLAYER2)
        first.rest(200)
        second.send(gs.MAIN_MATCH, gs.MATCH_SIGNUP)
        self.assertTrue(self.server.wait_for("conn 2 match group=1 users=%d,10001,%d" % (users[1]["id"], PLAYER2[2])))
        seen = first.rest(500)
        groups = [gs.MATCH_GROUP_BODY.unpack(p.data) for p in seen if (p.main, p.sub) == (6, 5)]
        self.assertEqual([(users[1]["id"], 0, 1, 1), (10001, 0, 1, 1), (PLAYER2[2], 0, 1, 1)], groups)
        places = [gs.MATCH_QUEUE_BODY.unpack(p.data)[:2] for p in seen if (p.main, p.sub) == (6, 6)]
        self.assertIn((10001, gs.NOT_QUEUED), places)
        # In a group there is no line to leave; a third user queues and withdraws.
        first.send(gs.MAIN_MATCH, gs.MATCH_QUIT)
        self.assertTrue(self.server.wait_for("conn 1 match quit -> not queued"))
        third, _ = self.enter(PLAYER3)
        third.send(gs.MAIN_MATCH, gs.MATCH_SIGNUP)
        third.until(gs.MAIN_MATCH, gs.MATCH_QUEUE)
        third.send(gs.MAIN_MATCH, gs.MATCH_QUIT)
        left = third.until(gs.MAIN_MATCH, gs.MATCH_LEFT)
        self.assertEqual([(6, 6), (6, 2), (6, 11)], heads(left)[-3:])
        self.assertEqual(gs.NOT_QUEUED, gs.MATCH_QUEUE_BODY.unpack(left[-3].data)[1])
        self.assertEqual(PLAYER3[5], gs.MATCH_QUEUE_BODY.unpack(left[-3].data)[2])   # the fee back
        # A body where none belongs is a bad request.
        third.send(gs.MAIN_MATCH, gs.MATCH_REQUEUE, b"x")
        self.assertTrue(self.server.wait_for("conn 3 error bad request main=6 sub=8 size=1"))
        self.assertEqual(["conn 3 error bad request main=6 sub=8 size=1"], [e for e in self.server.errors()])


class BigRoomTest(unittest.TestCase):
    def test_five_thousand_users_and_a_thousand_tables(self):
        server = Server({"kinds": [10], "big": True})
        client = Client(server.ports[0])
        try:
            packets = client.enter(PLAYER1)
            users = [gs.parse_user_record(p.data) for p in packets if (p.main, p.sub) == (2, 6)]
            self.assertEqual(5000, len({u["id"] for u in users}))
            self.assertEqual(10001, users[0]["id"])
            self.assertEqual((1000, 4), struct.unpack_from("<HHHH", packets[1].data)[2:])
            self.assertEqual(1000, struct.unpack_from("<H", packets[-2].data)[0])
            seats = {(u["table"], u["chair"]) for u in users if u["table"] != gs.NO_TABLE}
            self.assertEqual(3000, len(seats))
            self.assertTrue(all(t < 1000 and c < 4 for t, c in seats))
            self.assertIn("conn 1 sent users=5000", server.log.lines)
        finally:
            client.close()
            server.close()


if __name__ == "__main__":
    unittest.main()
