#!/usr/bin/env python3
"""The local logon server of the demo and the tests.

    logonserver.py --scenario s.json --log server.log [--port-file p] [--port N]

Listens on the scenario's hosts (loopback addresses; default 127.0.0.1,
127.0.0.2 and 127.0.0.3) on one port, takes the lobby's logon request
(main 1 sub 1), checks the account and the password digest against its
accounts and answers: LOGON_SUB_SUCCESS with the user's record and describe
items, the server list (main 2: begin, types, kinds, servers, finish) and
LOGON_SUB_FINISH. A register request (main 1 sub 3) instead creates the
account in the server's table and is answered as a logon of it; an account
already there is refused with REGISTER_TAKEN.

Scenario (JSON; every field optional):

    "timeout": seconds the server lives (at most MAX_TIMEOUT)
    "hosts": ["127.0.0.1", ...]    loopback addresses to listen on
    "port": n                      the port when --port gives none (a lobby
                                   program connects to 20103)
    "connections": [mode, ...]     the n-th accepted connection plays the n-th
                                   mode; without the list every connection is
                                   "normal" (at most MAX_CONNECTIONS)
    "servers": n                   game servers in the list (default 6)
    "notice": text                 the logon notice item
    "last_address": text           the last logon address item
    "pending_tasks": n, "custom_face": n
    "tasks", "task_refuse", "task_reward_silent", "task_list_both": the task
                                   connection's (below)
    "service_close", "bank_short", "service_code": the service
                                   connection's (below)

Modes:
    normal                logon as above (a wrong password: LOGON_SUB_ERROR)
    refuse                LOGON_SUB_ERROR "帐号已被冻结，请联系客服！"
    refuse_empty          LOGON_SUB_ERROR with an empty body
    close_early           closes the connection before sending anything
    update                SYSTEM_SUB_UPDATE with the byte 0
    update_size           SYSTEM_SUB_UPDATE with 2 bytes
    short_success         LOGON_SUB_SUCCESS of 71 bytes
    bare_success          LOGON_SUB_SUCCESS of 72 bytes without items, then
                          the list and FINISH
    odd_items             success with a too long item 29 and an unknown type
    finish_only           LOGON_SUB_FINISH without LOGON_SUB_SUCCESS
    bad_list              LIST_SUB_KIND of 145 bytes
    duplicates            the list with a duplicated kind and server, an orphan
                          kind and an orphan server

Log: zqserver's lines, plus "conn <n> logon account=<a> password=<hex digest
text> machine=<hex>", "conn <n> register account=<a> password=<digest>
gender=<g> face=<f> referrer=<r> machine=<hex>" and "conn <n> mode <mode>";
"done errors=<n>" last.
"""

import hashlib
import os
import socket
import struct
import sys
import threading
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import zqserver  # noqa: E402

PORT = 20103
DEFAULT_HOSTS = ["127.0.0.1", "127.0.0.2", "127.0.0.3"]
MAX_TIMEOUT = 6 * 3600.0
MAX_CONNECTIONS = 1000

LOGON_MAIN = 1
SUB_ACCOUNT, SUB_SUCCESS, SUB_ERROR, SUB_FINISH = 1, 100, 101, 102
LIST_MAIN = 2
LIST_BEGIN, LIST_TYPE, LIST_KIND, LIST_SERVER, LIST_FINISH = 101, 102, 103, 104, 105
SYSTEM_MAIN = 3
SYSTEM_UPDATE = 100

DATA_MAX = 2046
TYPE_SIZE, KIND_SIZE, SERVER_SIZE = 68, 144, 164

# The demo's accounts: (account, password, user id, game id, gender, gold).
ACCOUNTS = [
    ("player1", "123456", 10001, 200001, 2, 50000),
    ("player2", "123456", 10002, 200002, 1, 30000),
    ("测试玩家", "密码888", 10003, 200003, 2, 8888),
]

# Game kinds: (type id, kind id, parent, name, program, online count).
KINDS = [
    (1, 10, 0, "四人麻将", "TileClient.exe", 10),
    (1, 20, 0, "牛牛", "BullClient.exe", 20),
    (1, 30, 0, "百家乐", "Baccarat.exe", 5),
]
GAME_SERVER_FIRST_PORT = 20110


def digest(password):
    """The password as the lobby sends it: MD5 of its code page 936 bytes,
    32 upper-case hexadecimal digits."""
    return hashlib.md5(password.encode("gbk")).hexdigest().upper()


def wtext(text, chars):
    """A fixed UTF-16LE field of chars characters, terminated inside."""
    data = text.encode("utf-16-le")[: (chars - 1) * 2]
    return data + b"\0" * (chars * 2 - len(data))


def item(kind, data):
    return struct.pack("<HBB", len(data), kind, 0) + data


def text_item(kind, text):
    return item(kind, text.encode("utf-16-le") + b"\0\0")


def success_record(account, scenario):
    _name, _pw, user_id, game_id, gender, gold = account
    fixed = struct.pack("<BBBxIIIIBBBBq8sIII4sdB7x", gender, 1, 3, user_id, game_id, 1, 1200,
                        0, 0, int(scenario.get("custom_face", 0)), 0, gold, b"\0" * 8, 0, 7,
                        int(scenario.get("pending_tasks", 0)), b"\0" * 4, 0.01, 0)
    assert len(fixed) == 72
    items = text_item(3, account[0]) + text_item(5, account_digest(account))
    items += text_item(29, "127.0.0.1")
    if scenario.get("last_address"):
        items += text_item(30, scenario["last_address"])
    items += text_item(31, "2026-12-26 10:00:00")
    if scenario.get("notice"):
        items += text_item(36, scenario["notice"])
    return fixed + items


def type_record(type_id, name):
    return struct.pack("<HH", 0, type_id) + wtext(name, 32)


def kind_record(type_id, kind_id, parent, name, program, online):
    return (struct.pack("<HHHHBBBBI", 0, type_id, kind_id, parent, 0, 0, 0, 1, online)
            + wtext(name, 32) + wtext(program, 32))


def server_record(kind_id, server_id, port, name, online, sort=100):
    return (struct.pack("<HHIiIHHHHH", 0, 0, 0, 0, 0, sort, kind_id, server_id, port, 2)
            + wtext("127.0.0.1", 32) + struct.pack("<HHHI", 200, online, 0, 0)
            + wtext(name, 16) + wtext("", 16))


def game_servers(count):
    """(kind, server id, port offset) of the list's game servers: the kinds in
    turn, one port per kind from GAME_SERVER_FIRST_PORT (gameserver.py
    listens there)."""
    return [(KINDS[i % len(KINDS)], 100 + i, i % len(KINDS)) for i in range(count)]


def server_records(count):
    records = []
    for i, (kind, server_id, offset) in enumerate(game_servers(count)):
        records.append(server_record(kind[1], server_id, GAME_SERVER_FIRST_PORT + offset,
                                     "%s %d 区" % (kind[3], i // len(KINDS) + 1), 10 + i % 7))
    return records


def send_records(link, sub, records, size):
    per = DATA_MAX // size
    for i in range(0, len(records), per):
        link.send(LIST_MAIN, sub, b"".join(records[i:i + per]))


def send_list(link, scenario, mode):
    link.send(LIST_MAIN, LIST_BEGIN, b"\0")
    link.send(LIST_MAIN, LIST_TYPE, type_record(1, "棋牌游戏"))
    kinds = [kind_record(*k) for k in KINDS]
    if mode == "bad_list":
        link.send(LIST_MAIN, LIST_KIND, kinds[0] + b"\0")
        return
    servers = server_records(int(scenario.get("servers", 6)))
    if mode == "duplicates":
        kinds += [kinds[0], kind_record(9, 40, 0, "无类型", "Orphan.exe", 1)]
        servers += [servers[0], server_record(77, 1, 20199, "无游戏", 1)]
    send_records(link, LIST_KIND, kinds, KIND_SIZE)
    send_records(link, LIST_SERVER, servers, SERVER_SIZE)
    link.send(LIST_MAIN, LIST_FINISH)


def find_account(name):
    for account in ACCOUNTS:
        if account[0].lower() == name.lower():
            return account
    return None


def read_logon(link):
    """The logon request's account, password text and machine id, or None."""
    packet = link.recv_packet(15000)
    if packet is None:
        return None
    if packet.main == TASK_MAIN:
        return TASK_REQUEST, packet
    if packet.main == SERVICE_MAIN:
        return SERVICE_REQUEST, packet
    if packet.main == LOGON_MAIN and packet.sub == SUB_REGISTER:
        return read_register(link, packet.data)
    if packet.main != LOGON_MAIN or packet.sub != SUB_ACCOUNT or len(packet.data) < 152:
        link.log.write("conn %d error unexpected packet main=%d sub=%d size=%d"
                       % (link.number, packet.main, packet.sub, len(packet.data)))
        return None
    data = packet.data

    def text(raw):
        return raw.decode("utf-16-le", "replace").split("\0", 1)[0]

    account, password = text(data[4:68]), text(data[68:134])
    size, kind = struct.unpack_from("<HB", data, 136)
    machine = data[140:140 + size] if kind == 34 else b""
    link.log.write("conn %d logon account=%s password=%s machine=%s"
                   % (link.number, account, password, machine.hex().upper()))
    return account, password, False


def serve(link, mode, scenario):
    link.log.write("conn %d mode %s" % (link.number, mode))
    if mode.startswith("register"):
        serve_register(link, mode)
        return
    if mode == "close_early":
        link.close()
        return
    request = read_logon(link)
    if request is None:
        link.close()
        return
    if request[0] is TASK_REQUEST:
        serve_task(link, request[1], scenario)
        return
    if request[0] is SERVICE_REQUEST:
        serve_service(link, request[1], scenario)
        return
    account = find_account(request[0])
    if request[2] and mode not in ("refuse", "refuse_empty", "update", "update_size", "finish_only"):
        if account is not None:
            link.send(LOGON_MAIN, SUB_ERROR, REGISTER_TAKEN.encode("utf-16-le") + b"\0\0")
            link.wait_close(10000)
            link.close()
            return
        account = create_account(request[0], request[1], request[3])
    if mode == "refuse":
        link.send(LOGON_MAIN, SUB_ERROR, "帐号已被冻结，请联系客服！".encode("utf-16-le") + b"\0\0")
    elif mode == "refuse_empty":
        link.send(LOGON_MAIN, SUB_ERROR)
    elif mode == "update":
        link.send(SYSTEM_MAIN, SYSTEM_UPDATE, b"\0")
    elif mode == "update_size":
        link.send(SYSTEM_MAIN, SYSTEM_UPDATE, b"\0\0")
    elif mode == "finish_only":
        link.send(LOGON_MAIN, SUB_FINISH)
    elif account is None or account_digest(account) != request[1]:
        link.send(LOGON_MAIN, SUB_ERROR, "帐号不存在或者密码输入有误，请查证后再次尝试登录！".encode("utf-16-le") + b"\0\0")
    elif mode == "short_success":
        link.send(LOGON_MAIN, SUB_SUCCESS, success_record(account, scenario)[:71])
    else:
        record = success_record(account, scenario)
        if mode == "bare_success":
            record = record[:72]
        elif mode == "odd_items":
            record += item(29, b"1" * 34) + item(99, b"xy")
        link.send(LOGON_MAIN, SUB_SUCCESS, record)
        send_list(link, scenario, mode)
        if mode != "bad_list":
            link.send(LOGON_MAIN, SUB_FINISH)
    link.wait_close(10000)
    link.close()


# ---- The register connection ----
# Modes of the register dialog's own connection:
#     register              answers every account check (main 1 sub 4, 68
#                           bytes): result 0 and REGISTER_TAKEN for an account
#                           of the demo, result 1 and an empty text otherwise
#     register_short        answers the first check with a 3-byte body
#                           (result 0, no text: the reply's text may be
#                           missing), the later ones as "register"
#     register_update       answers the first check with the update notice
#                           (main 1 sub 100) byte 0
#     register_update_size  the same with a notice of 2 bytes
# Log: "conn <n> check account=<a>".
SUB_CHECK_ACCOUNT = 4
SUB_REGISTER_UPDATE = 100
REGISTER_TAKEN = "该帐号已经被注册，请换一个帐号名字！"
MAX_REGISTER_PACKETS = 50


def serve_register(link, mode):
    for index in range(MAX_REGISTER_PACKETS):
        packet = link.recv_packet(15000)
        if packet is None:
            break
        if packet.main != LOGON_MAIN or packet.sub != SUB_CHECK_ACCOUNT or len(packet.data) != 68:
            link.log.write("conn %d error unexpected packet main=%d sub=%d size=%d"
                           % (link.number, packet.main, packet.sub, len(packet.data)))
            break
        account = packet.data[4:68].decode("utf-16-le", "replace").split("\0", 1)[0]
        link.log.write("conn %d check account=%s" % (link.number, account))
        if mode == "register_update":
            link.send(LOGON_MAIN, SUB_REGISTER_UPDATE, b"\0")
        elif mode == "register_update_size":
            link.send(LOGON_MAIN, SUB_REGISTER_UPDATE, b"\0\0")
        elif mode == "register_short" and index == 0:
            link.send(LOGON_MAIN, SUB_CHECK_ACCOUNT, b"\0\0\0")
        elif find_account(account) is not None:
            link.send(LOGON_MAIN, SUB_CHECK_ACCOUNT, b"\0\0" + REGISTER_TAKEN.encode("utf-16-le") + b"\0\0")
        else:
            link.send(LOGON_MAIN, SUB_CHECK_ACCOUNT, b"\1\0\0\0")
    link.close()
# ---- end of the register connection ----


# ---- The task connection ----
# A connection whose first packet has main command 6 is the task dialog's
# (no logon on it). Requests: 101 list (12 bytes: user, station, type), 103
# reward, 105 accept, 107 finish (8 bytes: user, task). Answers: 102 the
# type's records (184 bytes each), 104 the reward result (46 bytes and the
# terminated text), 106 the accept result (10 bytes and the text); a finish
# is not answered. Each user starts with the scenario's "tasks" (or TASKS):
# [type, id, reward type, amount, count, status, name, description].
# Scenario switches: "task_refuse": [ids] refuses their accept with
# TASK_REFUSED; "task_reward_silent": true leaves rewards unanswered;
# "task_list_both": true answers every list with the records of both types.
# Log: "conn <n> task sub=<s> user=<u> value=<type or task>".
TASK_MAIN = 6
TASK_REQUEST = object()
TASK_QUERY_LIST, TASK_LIST, TASK_QUERY_REWARD, TASK_REWARD = 101, 102, 103, 104
TASK_ACCEPT, TASK_ACCEPT_RESULT, TASK_FINISH = 105, 106, 107
TASK_RECORD_SIZE = 184
TASK_REFUSED = "今日任务已满，请明天再来！"
TASK_REWARDED = "恭喜您领取了任务奖励！"
TASK_NOT_READY = "此任务还没有完成，不能领奖！"
TASKS = [
    [1, 201, 1, 500, 5, 0, "对局五次", "在任意游戏房间完成五局游戏。"],
    [1, 202, 2, 2, 1, 0, "赢得一局", "在任意游戏房间赢得一局游戏。"],
    [1, 203, 3, 50, 10, 0, "连续游戏", "在游戏房间连续完成十局游戏，中途不离开。"],
    [2, 1, 1, 1000, 1, 0, "完善资料", "在个人设置中填写您的基本资料。"],
    [2, 2, 1, 1000, 1, 0, "设置头像", "在个人设置中选择一个头像。"],
    [2, 5, 3, 20, 1, 0, "查看消息", "打开一次短消息。"],
    [2, 8, 2, 5, 1, 0, "参加比赛", "报名参加一场比赛并完成比赛。"],
]
MAX_TASK_PACKETS = 200
USER_TASKS = {}


def user_tasks(user_id, scenario):
    with ACCOUNTS_LOCK:
        if user_id not in USER_TASKS:
            USER_TASKS[user_id] = [list(t) for t in scenario.get("tasks", TASKS)]
        return USER_TASKS[user_id]


def task_record(task):
    kind, task_id, reward_type, amount, count, status, name, text = task
    record = struct.pack("<IIIIH2xI", kind, task_id, reward_type, amount, count, status)
    record += wtext(name, 16) + wtext(text, 64)
    assert len(record) == TASK_RECORD_SIZE
    return record


def task_text(text, limit):
    data = text.encode("utf-16-le")[: limit - 2]
    return data + b"\0\0"


def find_task(tasks, task_id):
    return next((t for t in tasks if t[1] == task_id), None)


def serve_task(link, packet, scenario):
    account_gold = {}
    for _ in range(MAX_TASK_PACKETS):
        if packet is None:
            break
        data = packet.data
        size = 12 if packet.sub == TASK_QUERY_LIST else 8
        if packet.main != TASK_MAIN or len(data) != size or packet.sub not in (
                TASK_QUERY_LIST, TASK_QUERY_REWARD, TASK_ACCEPT, TASK_FINISH):
            link.log.write("conn %d error unexpected packet main=%d sub=%d size=%d"
                           % (link.number, packet.main, packet.sub, len(data)))
            break
        user_id = struct.unpack_from("<I", data, 0)[0]
        value = struct.unpack_from("<I", data, 8 if size == 12 else 4)[0]
        link.log.write("conn %d task sub=%d user=%d value=%d" % (link.number, packet.sub, user_id, value))
        tasks = user_tasks(user_id, scenario)
        if packet.sub == TASK_QUERY_LIST:
            both = scenario.get("task_list_both", False)
            with ACCOUNTS_LOCK:
                records = b"".join(task_record(t) for t in tasks if both or t[0] == value)
            link.send(TASK_MAIN, TASK_LIST, records)
        elif packet.sub == TASK_ACCEPT:
            with ACCOUNTS_LOCK:
                task = find_task(tasks, value)
                accepted = task is not None and task[5] == 0 and value not in scenario.get("task_refuse", [])
                if accepted:
                    task[5] = 1
            text = "" if accepted else TASK_REFUSED
            link.send(TASK_MAIN, TASK_ACCEPT_RESULT,
                      struct.pack("<IIBx", 0, value, 1 if accepted else 0) + task_text(text, 268 - 10))
        elif packet.sub == TASK_FINISH:
            with ACCOUNTS_LOCK:
                task = find_task(tasks, value)
                if task is not None and task[5] == 1:
                    task[5] = 2
        elif not scenario.get("task_reward_silent", False):
            with ACCOUNTS_LOCK:
                task = find_task(tasks, value)
                ready = task is not None and task[5] == 2
                kind = task[0] if task is not None else 0
                if ready:
                    task[5] = 3
                    account_gold[user_id] = account_gold.get(user_id, 50000) + (task[3] if task[2] == 1 else 0)
            gold = account_gold.get(user_id, 50000)
            body = struct.pack("<IIIIqqIIIBx", kind, 0, value, 0, 100000, gold, 7, 3, 3 if ready else (
                task[5] if task is not None else 0), 1 if ready else 0)
            assert len(body) == 46
            link.send(TASK_MAIN, TASK_REWARD, body + task_text(TASK_REWARDED if ready else TASK_NOT_READY, 176 - 46))
        packet = link.recv_packet(15000)
    link.close()
# ---- end of the task connection ----


# ---- The service connection ----
# A connection whose first packet has main command 5 is an account or bank
# service dialog's (no logon on it). Requests: 106 / 107 password changes
# (136 bytes: user, new digest WCHAR[33], old digest WCHAR[33]), 110 deposit
# (16: user, 0, amount), 111 withdraw (88: + the bank digest at 16), 112
# transfer (152: + the recipient WCHAR[32] at 16, the digest at 80), 113
# query (4: user), 108 bind to a machine (84: user, machine id 12 bytes, the
# bank password as typed WCHAR[33] at 16), 109 unbind (72: user, the bank
# password at 4). Answers: 124 the binding after the operation and whether
# the password was right (2 bytes); 102 the match data (4: user), 105 the
# match data to keep (428: ID card WCHAR[19], 2 zero bytes, user, name,
# telephone WCHAR[32] each, 192 zero bytes, address WCHAR[32]). Answers: 120
# the kept match data (230: ID card, name, telephone, address), 117 the
# change's result; 117 the change's result (success, 3 bytes, the
# operation code SERVICE_OPERATE_CODE and the text), 114 the balances
# (carried and bank coins, then the text), 115 a refusal's text. Each user
# carries the account's gold and SERVICE_BANK coins in the bank; the bank
# password starts out as the account's.
# Scenario switches: "service_close": true closes the link after the first
# request without answering; "bank_short": true answers bank requests with a
# 114 of 10 bytes; "service_code": n the operation code of 117;
# 101 the profile (4: user) answered by 119 (170: signature WCHAR[32], age,
# 0, gender, 0, area, city, province WCHAR[17] each); 103 the profile to keep
# (172: signature, user, age, gender, area, city, province) answered by 117;
# 104 the face (8: face, 0, 0, 0, user) answered by 118 (success, 0, the
# text; "face_text": the text, default "头像修改成功！");
# 116 the protection questions (400: user, three answers as typed then the
# three question digests, WCHAR[33] each) answered by 117;
# "individual": [card, name, telephone, address] the match data kept for
# every user at the start; "individual_refuse": true refuses 105.
# Log: "conn <n> service sub=<s> body=<hex>" (108 / 109: the body without
# the password, then " password=<its digest>"; 116: the user's four bytes,
# " answers=" the answers' digests and " questions=" the digests sent, each
# list joined by ",").
SERVICE_MAIN = 5
SERVICE_REQUEST = object()
SERVICE_SIZES = {106: 136, 107: 136, 110: 16, 111: 88, 112: 152, 113: 4, 108: 84, 109: 72, 102: 4, 105: 428, 116: 400, 104: 8, 101: 4, 103: 172}
SERVICE_PROFILES = {}
SERVICE_INDIVIDUAL = {}
SERVICE_BOUND = {}
SERVICE_BANK = 100000
SERVICE_OPERATE_CODE = 2
SERVICE_BALANCES = {}
SERVICE_DIGESTS = {}
MAX_SERVICE_PACKETS = 50


def service_user(user_id):
    account = next((a for a in ACCOUNTS if a[2] == user_id), None)
    with ACCOUNTS_LOCK:
        if user_id not in SERVICE_BALANCES:
            gold = account[5] if account is not None else 0
            SERVICE_BALANCES[user_id] = [gold, SERVICE_BANK]
            login = account_digest(account) if account is not None else ""
            SERVICE_DIGESTS[user_id] = {106: login, 107: login}
    return account


def service_text(text):
    return text.encode("utf-16-le")


def service_logged(sub, data):
    # Passwords and answers are logged as their digests, never as typed.
    def typed(raw):
        return raw.decode("utf-16-le", "replace").split("\0", 1)[0]
    if sub == 116:
        fields = [typed(data[4 + 66 * i:70 + 66 * i]) for i in range(6)]
        return (data[:4].hex().upper() + " answers=" + ",".join(digest(a) for a in fields[:3])
                + " questions=" + ",".join(fields[3:]))
    if sub not in (108, 109):
        return data.hex().upper()
    start = 16 if sub == 108 else 4
    rest = data[:start] + data[start + 66:]
    return rest.hex().upper() + " password=" + digest(typed(data[start:start + 66]))


def serve_service(link, packet, scenario):
    for _ in range(MAX_SERVICE_PACKETS):
        if packet is None:
            break
        data = packet.data
        if packet.main != SERVICE_MAIN or SERVICE_SIZES.get(packet.sub) != len(data):
            link.log.write("conn %d error unexpected packet main=%d sub=%d size=%d"
                           % (link.number, packet.main, packet.sub, len(data)))
            break
        link.log.write("conn %d service sub=%d body=%s" % (link.number, packet.sub, service_logged(packet.sub, data)))
        if scenario.get("service_close", False):
            break
        user_id = struct.unpack_from("<I", data, {105: 40, 104: 4, 103: 64}.get(packet.sub, 0))[0]
        service_user(user_id)

        def text(raw):
            return raw.decode("utf-16-le", "replace").split("\0", 1)[0]

        if packet.sub in (101, 103):
            with ACCOUNTS_LOCK:
                profile = SERVICE_PROFILES.setdefault(user_id, ["", 0, 0, "", "", ""])
                if packet.sub == 103:
                    profile[:] = [text(data[0:64]), data[68], data[69], text(data[70:104]), text(data[104:138]),
                                  text(data[138:172])]
                signature, age, gender, area, city, province = profile

            def wide(value, size):
                return (value.encode("utf-16-le") + b"\0\0" * size)[:2 * size]
            if packet.sub == 101:
                link.send(SERVICE_MAIN, 119, wide(signature, 32) + struct.pack("<BxBx", age, gender)
                          + wide(area, 17) + wide(city, 17) + wide(province, 17))
            else:
                code = int(scenario.get("service_code", SERVICE_OPERATE_CODE))
                link.send(SERVICE_MAIN, 117, struct.pack("<B3xI", 1, code) + service_text("资料修改成功！"))
        elif packet.sub == 104:
            link.send(SERVICE_MAIN, 118, b"\x01\x00" + service_text(scenario.get("face_text", "头像修改成功！")))
        elif packet.sub == 116:
            code = int(scenario.get("service_code", SERVICE_OPERATE_CODE))
            link.send(SERVICE_MAIN, 117, struct.pack("<B3xI", 1, code) + service_text("密码保护设置成功！"))
        elif packet.sub in (102, 105):
            with ACCOUNTS_LOCK:
                kept = SERVICE_INDIVIDUAL.setdefault(user_id, list(scenario.get("individual", ["", "", "", ""])))
                if packet.sub == 105 and not scenario.get("individual_refuse", False):
                    kept[:] = [text(data[0:38]), text(data[44:108]), text(data[108:172]), text(data[364:428])]
                card, name, phone, address = kept
            if packet.sub == 102:
                link.send(SERVICE_MAIN, 120, b"".join(
                    (value.encode("utf-16-le") + b"\0\0" * size)[:2 * size]
                    for value, size in ((card, 19), (name, 32), (phone, 32), (address, 32))))
            else:
                refused = scenario.get("individual_refuse", False)
                code = int(scenario.get("service_code", SERVICE_OPERATE_CODE))
                link.send(SERVICE_MAIN, 117, struct.pack("<B3xI", 0 if refused else 1, code)
                          + service_text("资料修改失败！" if refused else "资料修改成功！"))
        elif packet.sub in (108, 109):
            typed = text(data[16:82] if packet.sub == 108 else data[4:70])
            with ACCOUNTS_LOCK:
                right = digest(typed) == SERVICE_DIGESTS[user_id][107]
                if right:
                    SERVICE_BOUND[user_id] = packet.sub == 108
                bound = SERVICE_BOUND.get(user_id, packet.sub == 109)
            link.send(SERVICE_MAIN, 124, struct.pack("<BB", 1 if bound else 0, 1 if right else 0))
        elif packet.sub in (106, 107):
            new, old = text(data[4:70]), text(data[70:136])
            with ACCOUNTS_LOCK:
                digests = SERVICE_DIGESTS[user_id]
                changed = digests[packet.sub] == old
                if changed:
                    digests[packet.sub] = new
            code = int(scenario.get("service_code", SERVICE_OPERATE_CODE))
            body = struct.pack("<B3xI", 1 if changed else 0, code)
            link.send(SERVICE_MAIN, 117, body + service_text("密码修改成功！" if changed else "原密码错误，修改失败！"))
        else:
            amount = struct.unpack_from("<q", data, 8)[0] if packet.sub != 113 else 0
            with ACCOUNTS_LOCK:
                balances = SERVICE_BALANCES[user_id]
                refusal, done = None, ""
                if packet.sub in (111, 112) and text(data[16:82] if packet.sub == 111 else data[80:146]) \
                        != SERVICE_DIGESTS[user_id][107]:
                    refusal = "银行密码错误！"
                elif packet.sub == 110:
                    if 0 < amount <= balances[0]:
                        balances[0] -= amount
                        balances[1] += amount
                        done = "存入成功！"
                    else:
                        refusal = "金币不足！"
                elif packet.sub in (111, 112):
                    target = find_account(text(data[16:80])) if packet.sub == 112 else None
                    if not 0 < amount <= balances[1]:
                        refusal = "银行金币不足！"
                    elif packet.sub == 112 and target is None:
                        refusal = "接收的帐号不存在！"
                    else:
                        balances[1] -= amount
                        if packet.sub == 111:
                            balances[0] += amount
                            done = "取出成功！"
                        else:
                            done = "赠送成功！"
                gold, bank = balances
            if scenario.get("bank_short", False):
                link.send(SERVICE_MAIN, 114, struct.pack("<qH", 7, 7))
            elif refusal is not None:
                link.send(SERVICE_MAIN, 115, service_text(refusal))
            else:
                link.send(SERVICE_MAIN, 114, struct.pack("<qq", gold, bank) + service_text(done))
        packet = link.recv_packet(15000)
    link.close()
# ---- end of the service connection ----


# ---- The register request on the logon connection ----
# tagRegisterAccount (324 bytes): face id at 0, referrer WCHAR[32] at 2,
# gender at 66, station id at 68, version at 72, account WCHAR[32] at 76,
# password digest WCHAR[33] at 140, personal name at 206, identity number at
# 270, the machine id as describe item 34 at 308. The new account keeps the
# digest only: its password field is None.
SUB_REGISTER = 3
REGISTER_SIZE = 324
REGISTERED_DIGESTS = {}
ACCOUNTS_LOCK = threading.Lock()


def account_digest(account):
    if account[1] is None:
        return REGISTERED_DIGESTS.get(account[0].lower(), "")
    return digest(account[1])


def read_register(link, data):
    """The register request's account, password text, True and the gender,
    or None."""
    if len(data) < REGISTER_SIZE:
        link.log.write("conn %d error unexpected packet main=%d sub=%d size=%d"
                       % (link.number, LOGON_MAIN, SUB_REGISTER, len(data)))
        return None

    def text(raw):
        return raw.decode("utf-16-le", "replace").split("\0", 1)[0]

    face, gender = data[0], data[66]
    referrer, account, password = text(data[2:66]), text(data[76:140]), text(data[140:206])
    size, kind = struct.unpack_from("<HB", data, 308)
    machine = data[312:312 + size] if kind == 34 else b""
    link.log.write("conn %d register account=%s password=%s gender=%d face=%d referrer=%s machine=%s"
                   % (link.number, account, password, gender, face, referrer, machine.hex().upper()))
    return account, password, True, gender


def create_account(name, password_digest, gender):
    with ACCOUNTS_LOCK:
        number = len(ACCOUNTS) + 1
        account = (name, None, 10000 + number, 200000 + number, gender, 0)
        REGISTERED_DIGESTS[name.lower()] = password_digest
        ACCOUNTS.append(account)
    return account
# ---- end of the register request ----


class Listener:
    """A listening socket on one loopback address."""

    def __init__(self, host, port):
        self.sock = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
        self.sock.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
        self.sock.bind((host, port))
        self.sock.listen(8)
        self.sock.settimeout(0.5)
        self.port = self.sock.getsockname()[1]

    def close(self):
        try:
            self.sock.close()
        except OSError:
            pass


def run(scenario, log, port, port_file=None):
    timeout = min(max(float(scenario.get("timeout", 30)), 0.0), MAX_TIMEOUT)
    deadline = time.monotonic() + timeout
    modes = scenario.get("connections")
    limit = min(len(modes), MAX_CONNECTIONS) if modes is not None else MAX_CONNECTIONS
    hosts = [h for h in scenario.get("hosts", DEFAULT_HOSTS) if h.startswith("127.")]
    if not port:
        port = int(scenario.get("port", 0))
    listeners = []
    for host in hosts:
        try:
            listeners.append(Listener(host, port))
        except OSError as e:
            log.write("error listen %s:%d failed: %s" % (host, port, e))
            continue
        port = listeners[-1].port
    if not listeners:
        log.write("done errors=%d" % log.errors)
        return
    log.write("listen %d" % port)
    if port_file:
        with open(port_file + ".tmp", "w") as f:
            f.write("%d\n" % port)
        os.replace(port_file + ".tmp", port_file)

    lock = threading.Lock()
    state = {"accepted": 0}
    workers = []

    def accept_loop(listener):
        while time.monotonic() < deadline:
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
            worker = threading.Thread(target=serve_safely, args=(link, mode), daemon=True)
            worker.start()
            with lock:
                workers.append(worker)

    def serve_safely(link, mode):
        try:
            serve(link, mode, scenario)
        except (zqserver.ScenarioError, OSError, ValueError) as e:
            log.write("conn %d error %s" % (link.number, e))
            link.close()

    zqserver.run_listeners([(accept_loop, (listener,)) for listener in listeners], listeners, workers, lock,
                           deadline, log)


def main(argv=None):
    return zqserver.run_command_line(run, __doc__.split("\n\n")[0], argv)


if __name__ == "__main__":
    sys.exit(main())
