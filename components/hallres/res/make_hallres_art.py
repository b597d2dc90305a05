#!/usr/bin/env python3
"""Draws the pictures, the cursor and the icons of HallRes.dll and writes the
resource script that lists them.

Usage: make_hallres_art.py OUTPUT_FOLDER

OUTPUT_FOLDER receives one file per picture (png_<NAME>.png, bmp_<id>.bmp),
hand.cur, icon_128.ico, icon_205.ico, icon_206.ico and hallres_art.rc, which
HallRes.rc includes. Every picture is drawn here in the skin's colours;
nothing is taken from elsewhere. Bitmaps are drawn with magenta
(255, 0, 255) outside their shapes, the colour key the lobby draws them with.
Sizes not fixed by the windows that draw them are chosen in the tables below.
"""
import os
import struct
import sys

from PIL import Image, ImageDraw

HERE = os.path.dirname(os.path.abspath(__file__))
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(HERE, "..", "..", "..", "controls", "res"))
import make_skin_art as skin  # noqa: E402  the skin's colours and shapes

KEY = skin.KEY

# PNG pictures: name -> (kind, width, height, frames). Kinds: "panel" a
# background, "strip" button frames side by side, "vstrip" frames stacked,
# "mark" a small emblem, "digits" ten digits side by side, "bar" a progress
# piece.
PNGS = {
    "LOBBY_FRAME_TITLE": ("frame:title", 1024, 103, 1),
    "LOBBY_FRAME_BT_1": ("frame:service:1", 65, 56, 3), "LOBBY_FRAME_BT_2": ("frame:service:2", 65, 56, 3),
    "LOBBY_FRAME_BT_3": ("frame:service:3", 65, 56, 3), "LOBBY_FRAME_BT_4": ("frame:service:4", 65, 56, 3),
    "LOBBY_FRAME_BT_5": ("frame:service:5", 65, 56, 3), "LOBBY_FRAME_BT_6": ("frame:service:6", 65, 56, 3),
    "LOBBY_PLAZA_ENTER_ROOM_FLAG": ("mark", 16, 16, 1),
    "LOBBY_PLAZA_BT_GAME_KIND_UNKNOW": ("kind_button", 140, 40, 5),
    "LOBBY_PLAZA_PLAZA_BACK": ("plaza_back", 1024, 606, 1),
    "LOBBY_PLAZA_SERVER_ITEM_NORMAL": ("server_normal", 540, 33, 1),
    "LOBBY_PLAZA_SERVER_ITEM_HORVER": ("server_hover", 540, 33, 1),
    "LOBBY_PLAZA_GAME_KIND_TITLE_UNKNOW": ("kind_title", 570, 71, 1),
    "LOBBY_PLAZA_ABOUT_BACK": ("panel", 400, 260, 1),
    "LOBBY_PLAZA_SERVER_HEAD_NORMAL": ("head_normal", 557, 44, 1),
    "LOBBY_PLAZA_SERVER_HEAD_MATCH": ("head_match", 557, 44, 1),
    "LOBBY_PLAZA_SCROLL_SERVER_TIP": ("scroll_tip", 130, 20, 1),
    "LOBBY_LOGON_BACK": ("logon_back", 480, 340, 1),
    "LOBBY_LOGON_REG_HINT_FRAME_T": ("hint_t", 150, 4, 1),
    "LOBBY_LOGON_REG_HINT_FRAME_M": ("hint_m", 150, 4, 1),
    "LOBBY_LOGON_REG_HINT_FRAME_B": ("hint_b", 150, 4, 1),
    "LOBBY_LOGON_REG_ERROR": ("mark_error", 12, 12, 1),
    "LOBBY_LOGON_REG_INPUT": ("mark_input", 12, 12, 1),
    "LOBBY_LOGON_REG_RIGHT": ("mark_right", 12, 12, 1),
    "LOBBY_LOGON_REG_BACK": ("register_back", 400, 520, 1),
    "LOBBY_LOGON_REG_SAFE_LEVEL": ("safe_level", 264, 12, 1),
    "LOBBY_QUIT_BACK": ("panel", 410, 170, 1),
    "LOBBY_ROOM_RIGHT_VIEW": ("panel", 220, 400, 1),
    "LOBBY_STATUS_EFFECT": ("frame:status_effect", 392, 70, 1),
    "LOBBY_STATUS_BACK": ("frame:status_back", 340, 96, 1),
    "LOBBY_STATUS_FRAME_BACK": ("frame:status_frame", 340, 96, 1),
    "LOBBY_STATUS_LOGO": ("frame:status_logo", 64, 64, 1),
    "LOBBY_TABLE_READY": ("mark", 20, 20, 1),
    "LOBBY_TABLE_LOCK": ("mark", 20, 20, 1),
    "LOBBY_TABLE_MOUSE_MOVE_STATUS": ("panel", 60, 60, 1),
    "LOBBY_SERVICE_BT_CHECK": ("frame:option_check", 13, 13, 5),
    "LOBBY_SERVICE_BT_RADIO": ("frame:option_radio", 14, 13, 5),
    "LOBBY_SERVICE_OPTION_SELF_BACK": ("panel", 520, 360, 1),
    "LOBBY_SERVICE_OPTION_SYSTEM_BACK": ("frame:option_back", 380, 510, 1),
    "LOBBY_SERVICE_USER_STATUS": ("strip", 16, 16, 8),
    "LOBBY_SERVICE_SAFE_HINT_TAG": ("safe_hint_tag", 24, 24, 1),
    "LOBBY_SERVICE_SAFE_HINT_BACK": ("safe_hint_back", 320, 210, 1),
    "LOBBY_MATCH_BACK": ("panel", 400, 80, 1),
    "LOBBY_MATCH_RATE": ("bar", 380, 4, 1),
    "LOBBY_MATCH_RATE_MUMBER1": ("digits", 10, 14, 10),
    "LOBBY_MATCH_RATE_MUMBER2": ("digits", 8, 11, 10),
    "LOBBY_MATCH_LINE_STATUS": ("bar", 60, 10, 1),
    "LOBBY_DOWN_LOAD_PROCESS_L": ("bar", 4, 12, 1),
    "LOBBY_DOWN_LOAD_PROCESS_M": ("bar", 8, 12, 1),
    "LOBBY_DOWN_LOAD_PROCESS_R": ("bar", 4, 12, 1),
    "LOBBY_GAME_TASK_ITEM_BACK": ("panel", 240, 120, 1),
}

# Bitmaps: id -> (kind, width, height, frames); the ones not listed are push
# button strips of five 61 x 22 frames.
BITMAPS = {
    # the main frame's pieces (bottom-left, bottom, bottom-right, left, right)
    # and its title buttons (minimise, close, option, menu)
    1043: ("frame:edge:1043", 8, 31, 1), 1074: ("frame:edge:1074", 8, 31, 1), 1078: ("frame:edge:1078", 8, 31, 1),
    1080: ("frame:edge:1080", 4, 8, 1), 1088: ("frame:edge:1088", 4, 8, 1),
    1108: ("frame:title_button:1108", 28, 20, 5), 1109: ("frame:title_button:1109", 28, 20, 5),
    1110: ("frame:title_button:1110", 44, 19, 5), 1226: ("frame:title_button:1226", 44, 19, 5),
    # the user-panel buttons 109, 110 and 111
    1107: ("frame:user_button:1107", 56, 16, 5), 1227: ("frame:user_button:1227", 32, 20, 5),
    1116: ("frame:user_button:1116", 32, 20, 5),
    # the quit prompt's log off, quit, close mark and stay buttons
    1209: ("frame:quit_button:1209", 120, 28, 5), 1206: ("frame:quit_button:1206", 120, 28, 5),
    1207: ("frame:quit_close", 20, 20, 5), 1208: ("frame:quit_button:1208", 120, 28, 5),
    1166: ("strip", 23, 20, 5),      # the chat window's expression button
    1178: ("strip", 22, 22, 5), 1179: ("strip", 22, 22, 5),
    1200: ("frame:status_cancel", 64, 24, 5),      # the status window's cancel button
    1230: ("panel", 200, 30, 1),
    1242: ("panel", 600, 60, 1),     # a list window's head
    1244: ("vstrip", 600, 24, 3),    # its rows: normal, hot, selected
    1243: ("panel", 600, 20, 1),
    1245: ("strip", 16, 16, 4),
    1234: ("panel", 160, 130, 1), 1237: ("panel", 160, 130, 1),   # tables: playing, normal
    1235: ("strip", 32, 32, 4), 1238: ("strip", 32, 32, 4), 1236: ("panel", 160, 130, 1),
    1189: ("panel", 600, 30, 1), 1190: ("panel", 600, 30, 1),
    # the game list's row buttons, its row and list backgrounds and the
    # plaza page's buttons
    1225: ("bt_enter", 52, 24, 5), 1120: ("bt_quick", 52, 24, 5), 1121: ("bt_leave", 52, 24, 5),
    1117: ("bt_sign", 52, 24, 5), 1119: ("bt_withdraw", 52, 24, 5),
    1229: ("row_back", 540, 33, 1), 1256: ("list_back", 570, 443, 1),
    1228: ("bt_tab", 88, 24, 5), 1246: ("bt_task", 128, 28, 5), 1233: ("bt_event", 128, 28, 5),
}
BITMAP_IDS = [
    1043, 1074, 1078, 1080, 1088, 1108, 1109, 1107, 1110, 1116, 1227, 1226, 1225, 1117, 1119, 1120,
    1121, 1122, 1228, 1246, 1233, 1229, 1256, 1155, 1156, 1157, 1158, 1159, 1160, 1161, 1162, 1163,
    1164, 1165, 1230, 1209, 1206, 1207, 1208, 1166, 1167, 1168, 1169, 1171, 1172, 1173, 1174, 1175,
    1176, 1177, 1200, 1178, 1179, 1180, 1181, 1182, 1183, 1184, 1185, 1234, 1237, 1235, 1238, 1236,
    1189, 1190, 1192, 1193, 1241, 1239, 1240, 1247, 1195, 1216, 1217, 1218, 1219, 1257, 1196, 1224,
    1198, 1199, 1221, 1197, 1222, 1242, 1244, 1243, 1245, 1231, 1232, 1223, 1253, 1254, 1249, 1250,
    1252, 1251, 1248,
]

BUTTON_LOOKS = [
    ((252, 253, 255), (212, 224, 238), skin.BUTTON_BORDER),
    ((196, 210, 228), (228, 236, 246), (60, 84, 104)),
    ((255, 243, 206), (246, 204, 128), (176, 120, 40)),
    ((255, 255, 255), (190, 222, 252), skin.MENU_SELECT_BORDER),
    ((238, 238, 238), (220, 220, 220), (170, 170, 170)),
]


def panel(w, h, seed):
    tops = [(226, 233, 240), (104, 166, 232), (236, 242, 248), (214, 224, 236)]
    top = tops[seed % len(tops)]
    img = skin.vgrad(w, h, top, skin.BACK_GROUND)
    d = ImageDraw.Draw(img)
    d.rectangle((0, 0, w - 1, h - 1), outline=skin.INSIDE_BORDER)
    if w > 8 and h > 8:
        d.line((1, 1, w - 2, 1), fill=skin.BACK_FRAME)
    return img


def strip(fw, fh, frames, vertical=False, back=KEY):
    img = Image.new("RGB", (fw, fh * frames) if vertical else (fw * frames, fh), back)
    for k in range(frames):
        top, bottom, border = BUTTON_LOOKS[k % len(BUTTON_LOOKS)]
        body = skin.rounded_body(fw, fh, top, bottom, border, min(4, fw // 4, fh // 4), back)
        img.paste(body, (0, fh * k) if vertical else (fw * k, 0))
    return img


def mark(w, h, seed):
    colours = [(214, 48, 40), (40, 150, 60), (30, 110, 210), (240, 170, 20)]
    c = colours[seed % len(colours)]
    img = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    d.ellipse((0, 0, w - 1, h - 1), fill=c + (255,), outline=(40, 40, 40, 255))
    d.ellipse((w // 4, h // 4, w * 3 // 4, h * 3 // 4), fill=(255, 255, 255, 230))
    return img


def bar(w, h):
    return skin.vgrad(w, h, (120, 210, 120), (30, 140, 50))


def digits(fw, fh):
    img = Image.new("RGBA", (fw * 10, fh), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    for k in range(10):
        d.text((fw * k + max(0, (fw - 6) // 2), max(0, (fh - 11) // 2)), str(k), fill=(255, 230, 80, 255))
    return img


def draw(kind, w, h, frames, seed, png):
    if kind == "panel":
        return panel(w, h, seed)
    if kind == "strip":
        return strip(w, h, frames, back=skin.BACK_GROUND if png else KEY)
    if kind == "vstrip":
        return strip(w, h, frames, vertical=True, back=skin.BACK_GROUND if png else KEY)
    if kind == "mark":
        return mark(w, h, seed)
    if kind == "digits":
        return digits(w, h)
    return bar(w, h)


# ---- the plaza's, game list's, logon and register dialogs' and security
# tip's pictures: their kinds are drawn by plaza_art.py ----
import plaza_art  # noqa: E402
_draw_generic = draw


def draw(kind, w, h, frames, seed, png):
    if kind in plaza_art.KINDS:
        return plaza_art.draw(kind, w, h, frames, png)
    return _draw_generic(kind, w, h, frames, seed, png)
# ---- end of the plaza's pictures ----


# ---------------------------------------------------------------------------
# Icons: 32-bit images with an AND mask, written as .ico files.

def icon_image(size, badge):
    img = Image.new("RGBA", (size, size), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    r = max(2, size // 6)
    d.rounded_rectangle((0, 0, size - 1, size - 1), radius=r, fill=(38, 100, 184, 255), outline=(26, 74, 142, 255))
    m = size // 2
    q = max(2, size * 3 // 8)
    d.polygon([(m, m - q), (m + q, m), (m, m + q), (m - q, m)], fill=(214, 48, 40, 255))
    if badge:
        b = max(3, size // 3)
        d.ellipse((size - b - 1, 0, size - 1, b), fill=(250, 210, 40, 255), outline=(120, 80, 0, 255))
    return img


def write_icon(path, images):
    entries, blobs = [], []
    offset = 6 + 16 * len(images)
    for img in images:
        w, h = img.size
        xor = bytearray()
        for y in range(h - 1, -1, -1):
            for x in range(w):
                r, g, b, a = img.getpixel((x, y))
                xor += bytes((b, g, r, a))
        row = ((w + 31) // 32) * 4
        mask = bytearray()
        for y in range(h - 1, -1, -1):
            bits = bytearray(row)
            for x in range(w):
                if img.getpixel((x, y))[3] == 0:
                    bits[x // 8] |= 0x80 >> (x % 8)
            mask += bits
        header = struct.pack("<IiiHHIIiiII", 40, w, h * 2, 1, 32, 0, len(xor) + len(mask), 0, 0, 0, 0)
        blob = header + bytes(xor) + bytes(mask)
        entries.append(struct.pack("<BBBBHHII", w % 256, h % 256, 0, 0, 1, 32, len(blob), offset))
        blobs.append(blob)
        offset += len(blob)
    with open(path, "wb") as f:
        f.write(struct.pack("<HHH", 0, 1, len(images)) + b"".join(entries) + b"".join(blobs))


# ---- the main frame's and its dialogs' pictures: kinds "frame:..." ----
import frame_art  # noqa: E402
# Entries that stand among the plaza's in the tables above.
PNGS["LOBBY_PLAZA_ABOUT_BACK"] = ("frame:about_back", 400, 260, 1)
PNGS["LOBBY_QUIT_BACK"] = ("frame:quit_back", 410, 170, 1)
BITMAPS[1189] = ("frame:option_close", 20, 20, 5)   # the option dialog's and the security tip's close button
_draw_without_frame_art = draw


def draw(kind, w, h, frames, seed, png):  # noqa: F811
    if kind.startswith("frame:"):
        return frame_art.draw(kind[len("frame:"):], w, h, frames)
    return _draw_without_frame_art(kind, w, h, frames, seed, png)


# ---- the task dialog's pictures: kinds "task:..." ----
import task_art  # noqa: E402
PNGS["LOBBY_GAME_TASK_ITEM_BACK"] = ("task:page", 592, 270, 1)
BITMAPS.update({
    1253: ("task:back", 610, 345, 1), 1223: ("task:close", 20, 20, 5), 1254: ("task:tab", 68, 24, 5),
    1251: ("task:hover", 278, 25, 1), 1248: ("task:separator", 280, 2, 1), 1250: ("task:accept", 48, 21, 5),
    1249: ("task:collect", 48, 21, 5), 1252: ("task:refresh", 60, 24, 5),
})
_draw_without_task_art = draw


def draw(kind, w, h, frames, seed, png):  # noqa: F811
    if kind.startswith("task:"):
        return task_art.draw(kind[len("task:"):], w, h, frames, png)
    return _draw_without_task_art(kind, w, h, frames, seed, png)
# ---- end of the task dialog's pictures ----


# ---- the game room's pictures: kinds "room:..." ----
import room_art  # noqa: E402
PNGS["LOBBY_ROOM_RIGHT_VIEW"] = ("room:right_view", 288, 740, 1)
PNGS["LOBBY_TABLE_READY"] = ("room:ready", 20, 20, 1)
PNGS["LOBBY_TABLE_LOCK"] = ("room:lock", 20, 20, 1)
PNGS["LOBBY_TABLE_MOUSE_MOVE_STATUS"] = ("room:focus", 56, 56, 2)
# the table area's frame: top-left, top, top-right, left, right, bottom-left,
# bottom, bottom-right
for _rid, _kind, _w, _h in ((1178, "tl", 120, 39), (1179, "t", 8, 39), (1180, "tr", 150, 39), (1181, "l", 8, 8),
                            (1182, "r", 8, 8), (1183, "bl", 12, 6), (1184, "b", 8, 6), (1185, "br", 12, 6)):
    BITMAPS[_rid] = ("room:frame:" + _kind, _w, _h, 1)
# the page's buttons 1046, 1047, 1049, 1050, 1052 (chat), 1045, 1051, 1053,
# 1090 (title strip) and 1054 (the plaza)
for _rid, _w in ((1155, 40), (1156, 40), (1157, 40), (1158, 40), (1159, 40), (1160, 34), (1161, 34),
                 (1162, 34), (1163, 34), (1164, 90)):
    BITMAPS[_rid] = ("room:button:%d" % _rid, _w, 24, 5)
# the short-message window's expression button
BITMAPS[1166] = ("room:button:1166", 23, 20, 5)
BITMAPS[1234] = ("room:match3_playing", 220, 196, 1)
BITMAPS[1237] = ("room:match3", 220, 196, 1)
BITMAPS[1235] = ("room:match4_playing", 204, 262, 1)
BITMAPS[1238] = ("room:match4", 204, 262, 1)
BITMAPS[1236] = ("room:fill", 64, 64, 1)
BITMAPS[1177] = ("room:single_table", 220, 196, 1)
_draw_without_room_art = draw


def draw(kind, w, h, frames, seed, png):  # noqa: F811
    if kind.startswith("room:"):
        img = room_art.draw(kind, w, h, frames)
        return img if png else img.convert("RGB")
    return _draw_without_room_art(kind, w, h, frames, seed, png)


# ---- the service dialogs' pictures: kinds "service:..." ----
import service_art  # noqa: E402
PNGS["LOBBY_SERVICE_OPTION_SELF_BACK"] = ("service:back", service_art.W, service_art.H, 1)
BITMAPS[1192] = ("service:button", 80, 24, 5)
BITMAPS.update({rid: ("service:tab:%d" % rid, 120, 26, 5) for rid in service_art.TAB_LABELS})
_draw_without_service_art = draw


def draw(kind, w, h, frames, seed, png):  # noqa: F811
    if kind.startswith("service:"):
        return service_art.draw(kind[len("service:"):], w, h, frames, png)
    return _draw_without_service_art(kind, w, h, frames, seed, png)
# ---- end of the service dialogs' pictures ----


# ---- the game download dialog's pictures: kinds "download:..." ----
import download_art as dl  # noqa: E402
BITMAPS.update({
    1242: ("download:head", dl.WIDTH, dl.HEAD_H, 1), 1244: ("download:rows", dl.WIDTH, dl.ROW_H, 3),
    1243: ("download:foot", dl.WIDTH, dl.FOOT_H, 1), 1245: ("download:button", dl.BUTTON[0], dl.BUTTON[1], 5),
    1231: ("download:prev", dl.PAGE_BUTTON[0], dl.PAGE_BUTTON[1], 5),
    1232: ("download:next", dl.PAGE_BUTTON[0], dl.PAGE_BUTTON[1], 5),
})
PNGS.update({
    "LOBBY_DOWN_LOAD_PROCESS_L": ("download:bar_l", 4, dl.BAR_H, 1),
    "LOBBY_DOWN_LOAD_PROCESS_M": ("download:bar_m", 8, dl.BAR_H, 1),
    "LOBBY_DOWN_LOAD_PROCESS_R": ("download:bar_r", 4, dl.BAR_H, 1),
})
_draw_without_download_art = draw


def draw(kind, w, h, frames, seed, png):  # noqa: F811
    if kind.startswith("download:"):
        return dl.draw(kind[len("download:"):], w, h, frames, png)
    return _draw_without_download_art(kind, w, h, frames, seed, png)
# ---- end of the download dialog's pictures ----


# ---- the match window's pictures: kinds "match:..." ----
import match_art  # noqa: E402
PNGS.update({
    "LOBBY_MATCH_BACK": ("match:back", match_art.BACK_W, match_art.BACK_H, 1),
    "LOBBY_MATCH_RATE": ("match:rate", match_art.SEPARATOR[0], match_art.SEPARATOR[1], 1),
    "LOBBY_MATCH_RATE_MUMBER1": ("match:digits1", match_art.DIGIT1[0], match_art.DIGIT1[1], 10),
    "LOBBY_MATCH_RATE_MUMBER2": ("match:digits2", match_art.DIGIT2[0], match_art.DIGIT2[1], 10),
    "LOBBY_MATCH_LINE_STATUS": ("match:line", match_art.LINE[0], match_art.LINE[1], 1),
})
BITMAPS.update({rid: ("match:button:%d" % rid, match_art.BUTTON[0], match_art.BUTTON[1], 5)
                for rid in match_art.BUTTON_PLACES})
BITMAPS.update({rid: ("match:tab:%d" % rid, match_art.TAB[0], match_art.TAB[1], 5) for rid in (1221, 1222, 1197)})
_draw_without_match_art = draw


def draw(kind, w, h, frames, seed, png):  # noqa: F811
    if kind.startswith("match:"):
        return match_art.draw(kind[len("match:"):], w, h, frames, png)
    return _draw_without_match_art(kind, w, h, frames, seed, png)
# ---- end of the match window's pictures ----


# Pictures of the lobby's windows that the table does not name, by the ids of
# resource.h: id -> (kind, width, height, frames).
OWN_BITMAPS = {
    1301: ("logon_link", plaza_art.LINK_SIZE[0], plaza_art.LINK_SIZE[1], 5),   # IDB_HALL_LOGON_LINK
    1302: ("logon_ok", plaza_art.OK_SIZE[0], plaza_art.OK_SIZE[1], 5),          # IDB_HALL_LOGON_OK
    1303: ("logon_register", plaza_art.OK_SIZE[0], plaza_art.OK_SIZE[1], 5),    # IDB_HALL_LOGON_REGISTER
    1304: ("logon_record", plaza_art.RECORD_SIZE[0], plaza_art.RECORD_SIZE[1], 5),  # IDB_HALL_LOGON_RECORD
}


def main():
    if len(sys.argv) != 2:
        raise SystemExit("usage: make_hallres_art.py OUTPUT_FOLDER")
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    if len(PNGS) != 51 or len(set(BITMAP_IDS)) != 99:
        raise SystemExit("the table holds 51 PNG images and 99 bitmaps")

    lines = ["// Drawn by make_hallres_art.py; included by HallRes.rc.", ""]
    for seed, (name, (kind, w, h, frames)) in enumerate(sorted(PNGS.items())):
        img = draw(kind, w, h, frames, seed, True)
        img.save(os.path.join(out, "png_%s.png" % name), "PNG")
        lines.append('%-40s PNG    "png_%s.png"' % (name, name))
    for seed, rid in enumerate(BITMAP_IDS):
        kind, w, h, frames = BITMAPS.get(rid, ("strip", 61, 22, 5))
        img = draw(kind, w, h, frames, seed, False)
        img.convert("RGB").save(os.path.join(out, "bmp_%d.bmp" % rid), "BMP")
        lines.append('%-40d BITMAP "bmp_%d.bmp"' % (rid, rid))
    for rid, (kind, w, h, frames) in sorted(OWN_BITMAPS.items()):
        if rid in BITMAP_IDS:
            raise SystemExit("bitmap %d stands in the table already" % rid)
        draw(kind, w, h, frames, 0, False).convert("RGB").save(os.path.join(out, "bmp_%d.bmp" % rid), "BMP")
        lines.append('%-40d BITMAP "bmp_%d.bmp"' % (rid, rid))
    skin.write_cursor(os.path.join(out, "hand.cur"))
    write_icon(os.path.join(out, "icon_128.ico"), [icon_image(s, False) for s in (16, 20, 24, 32, 48, 64)])
    write_icon(os.path.join(out, "icon_206.ico"), [icon_image(16, False)])
    write_icon(os.path.join(out, "icon_205.ico"), [icon_image(16, True), icon_image(32, True)])
    with open(os.path.join(out, "hallres_art.rc"), "w", encoding="utf-8") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
