"""The game room's pictures: the room page's frame pieces, its right column
and its ten buttons, the table marks and the match tables (HallRes, drawn
through make_hallres_art.py), and the kinds' table pictures with their
positions (make_table_art.py), all in the lobby's colours.

Where the room page takes them (entries of the lobby's resource table):
    77      "LOBBY_ROOM_RIGHT_VIEW"  the right column (288 wide): user list box
            at (8, 6) 275 x 278, chat box at (9, 303) 274 x 253
    83-90   bitmaps 1178-1185: the table area's frame, in this order top-left,
            top edge (stretched), top-right, left edge, right edge (tiled
            down), bottom-left, bottom edge (stretched), bottom-right; the top
            is the 39-pixel title strip
    40-49   bitmaps 1155-1164: buttons 1046 send, 1047 expression, 1049
            colour, 1050 clear, 1052 bugle, 1045 join, 1051 find seat, 1053
            more, 1090 leave the room, 1054 the plaza; five frames each
    bitmap 1166: the short-message window's expression button (23 x 20,
            five frames)
    91-95   bitmaps 1234, 1237 (3-chair match tables, playing and normal),
            1235, 1238 (4-chair match tables), 1236 (the match rooms' fill)
    76      bitmap 1177, the single-table window's picture without a table
    96-98   "LOBBY_TABLE_READY", "LOBBY_TABLE_LOCK",
            "LOBBY_TABLE_MOUSE_MOVE_STATUS" (two 56 x 56 frames: normal,
            pressed)
"""
import os
import sys

from PIL import Image, ImageDraw

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "..", "controls", "res"))
import make_skin_art as skin  # noqa: E402
import plaza_art as art  # noqa: E402

KEY = skin.KEY
WHITE = (255, 255, 255)
BAND_TOP = (58, 132, 222)       # the main frame's band
BAND_BOTTOM = (20, 76, 158)
RIM = (14, 48, 104)
PAGE = (0xE3, 0xE9, 0xEF)       # the lists' background RGB(227,233,239)
CHAT = (0xE3, 0xE9, 0xEF)       # the chat output 0xEFE9E3
FELT_TOP = (52, 150, 92)
FELT_BOTTOM = (24, 104, 60)
WOOD = (150, 92, 44)
WOOD_DARK = (96, 56, 24)
SEAT = (116, 146, 182)
SEAT_DARK = (62, 88, 124)
INK = (30, 40, 60)

TITLE_H = 39                    # the title strip over the table grid
EDGE_W = 8                      # the grid starts at x 8
FOOT_H = 6                      # the grid ends 6 above the bottom


# ---- the room page's frame ----

def band(w, h):
    img = skin.vgrad(w, h, BAND_TOP, BAND_BOTTOM)
    d = ImageDraw.Draw(img)
    d.line((0, 0, w - 1, 0), fill=(150, 196, 244))
    d.line((0, h - 1, w - 1, h - 1), fill=RIM)
    return img


def edge(w, h, right):
    """A side edge: a dark rim outside, lighter towards the grid."""
    cols = [RIM, (30, 88, 176), (58, 126, 214), (150, 192, 238), (206, 222, 240), PAGE, PAGE, PAGE]
    img = Image.new("RGB", (w, h), PAGE)
    d = ImageDraw.Draw(img)
    for i in range(w):
        c = cols[min(i, len(cols) - 1)]
        x = w - 1 - i if right else i
        d.line((x, 0, x, h - 1), fill=c)
    return img


def frame_top_left(w, h):
    img = band(w, h)
    d = ImageDraw.Draw(img)
    for y in range(h):
        d.point((0, y), fill=RIM)
    return img


def frame_top_right(w, h):
    img = band(w, h)
    d = ImageDraw.Draw(img)
    # the tray behind the four title buttons
    d.rounded_rectangle((4, 8, w - 1, h - 5), radius=5, fill=(34, 96, 182), outline=(120, 170, 230))
    return img


def frame_bottom(w, h, corner=None):
    """The foot under the grid; a corner keeps its side edge's outer rim."""
    img = Image.new("RGB", (w, h), PAGE)
    d = ImageDraw.Draw(img)
    cols = [(206, 222, 240), (150, 192, 238), (58, 126, 214), (30, 88, 176), RIM, RIM]
    for j in range(h):
        d.line((0, j, w - 1, j), fill=cols[min(j, len(cols) - 1)])
    if corner is not None:
        rims = [RIM, (30, 88, 176), (58, 126, 214)]
        for i, c in enumerate(rims):
            x = w - 1 - i if corner == "right" else i
            d.line((x, 0, x, h - 1), fill=c)
    return img


def right_view(w, h):
    """The right column: user list and chat boxes, the input bar below."""
    img = skin.vgrad(w, h, (214, 228, 242), (184, 204, 226))
    d = ImageDraw.Draw(img)
    art.vgrad_into(img, (0, 0, w, TITLE_H), BAND_TOP, BAND_BOTTOM)
    for i, c in enumerate([RIM, (30, 88, 176), (58, 126, 214), (150, 192, 238)]):
        d.line((i, 0, i, h - 1), fill=c)
        d.line((w - 1 - i, 0, w - 1 - i, h - 1), fill=c)
    # the user list box (the list covers it from (8, 6))
    d.rounded_rectangle((5, 3, w - 3, 287), radius=5, fill=PAGE, outline=(118, 150, 186))
    # the chat heading between the boxes
    d.rounded_rectangle((5, 288, w - 3, 302), radius=3, fill=(120, 160, 210), outline=(80, 116, 170))
    art.text_at(d, 12, 289, "房间聊天", 12, WHITE)
    d.rounded_rectangle((6, 300, w - 3, 559), radius=5, fill=CHAT, outline=(118, 150, 186))
    # the input area: everything below the chat box
    art.vgrad_into(img, (4, 562, w - 4, h - 4), (236, 242, 248), (206, 220, 236))
    d.rounded_rectangle((4, 562, w - 5, h - 5), radius=5, outline=(118, 150, 186))
    return img


# ---- the room page's buttons: five frames (normal, pressed, selected,
# hover, disabled) ----

def icon_smile(d, cx, cy, ink):
    d.ellipse((cx - 7, cy - 7, cx + 7, cy + 7), fill=(250, 210, 60), outline=(150, 100, 0))
    d.point((cx - 3, cy - 2), fill=INK)
    d.point((cx + 3, cy - 2), fill=INK)
    d.arc((cx - 4, cy - 3, cx + 4, cy + 4), 20, 160, fill=INK)


def icon_palette(d, cx, cy, ink):
    for i, c in enumerate([(214, 48, 40), (40, 150, 60), (30, 110, 210), (240, 170, 20)]):
        x, y = cx - 6 + (i % 2) * 7, cy - 6 + (i // 2) * 7
        d.rectangle((x, y, x + 5, y + 5), fill=c, outline=(60, 60, 60))


def icon_clear(d, cx, cy, ink):
    d.rectangle((cx - 6, cy - 5, cx + 6, cy + 6), fill=WHITE, outline=ink)
    d.line((cx - 4, cy + 4, cx + 4, cy - 4), fill=(214, 48, 40), width=2)
    d.line((cx - 4, cy - 4, cx + 4, cy + 4), fill=(214, 48, 40), width=2)


def icon_horn(d, cx, cy, ink):
    d.polygon([(cx - 7, cy - 2), (cx - 3, cy - 2), (cx + 5, cy - 7), (cx + 5, cy + 7), (cx - 3, cy + 2),
               (cx - 7, cy + 2)], fill=(240, 170, 20), outline=(140, 90, 0))


def icon_join(d, cx, cy, ink):
    d.rounded_rectangle((cx - 7, cy - 7, cx + 7, cy + 7), radius=3, fill=(60, 160, 70), outline=(20, 90, 30))
    d.line((cx - 4, cy, cx + 4, cy), fill=WHITE, width=2)
    d.line((cx, cy - 4, cx, cy + 4), fill=WHITE, width=2)


def icon_find(d, cx, cy, ink):
    d.ellipse((cx - 7, cy - 7, cx + 3, cy + 3), fill=(220, 236, 252), outline=ink, width=2)
    d.line((cx + 2, cy + 2, cx + 7, cy + 7), fill=ink, width=3)


def icon_more(d, cx, cy, ink):
    for j in (-5, 0, 5):
        d.rectangle((cx - 7, cy + j - 1, cx - 5, cy + j + 1), fill=ink)
        d.line((cx - 3, cy + j, cx + 7, cy + j), fill=ink, width=2)


def icon_leave(d, cx, cy, ink):
    d.rectangle((cx - 7, cy - 7, cx + 2, cy + 7), fill=(190, 130, 70), outline=(100, 60, 20))
    d.polygon([(cx + 1, cy - 4), (cx + 7, cy), (cx + 1, cy + 4)], fill=(214, 48, 40))


def icon_house(d, cx, cy, ink):
    d.polygon([(cx - 8, cy - 1), (cx, cy - 8), (cx + 8, cy - 1)], fill=(214, 48, 40), outline=(120, 20, 10))
    d.rectangle((cx - 6, cy - 1, cx + 6, cy + 7), fill=WHITE, outline=(120, 90, 40))
    d.rectangle((cx - 2, cy + 2, cx + 2, cy + 7), fill=(120, 90, 40))


def button_strip(fw, fh, label=None, icon=None, size=12):
    img = Image.new("RGB", (fw * 5, fh), KEY)
    for k in range(5):
        top, bottom, border, ink = art.BUTTON_LOOKS[k]
        img.paste(skin.rounded_body(fw, fh, top, bottom, border, min(4, fh // 4)), (fw * k, 0))
        d = ImageDraw.Draw(img)
        o = 1 if k == 1 else 0
        x0 = fw * k
        if icon is not None and label is None:
            icon(d, x0 + fw // 2 + o, fh // 2 + o, ink)
        elif icon is not None:
            icon(d, x0 + 13 + o, fh // 2 + o, ink)
            art.text_centred(d, (x0 + 22 + o, o, x0 + fw - 3 + o, fh + o), label, size, ink)
        else:
            art.text_centred(d, (x0 + o, o, x0 + fw + o, fh + o), label, size, ink)
    return img


ROOM_BUTTONS = {  # bitmap: (label, icon)
    1155: ("发送", None), 1156: (None, icon_smile), 1157: (None, icon_palette), 1158: (None, icon_clear),
    1159: (None, icon_horn), 1160: (None, icon_join), 1161: (None, icon_find), 1162: (None, icon_more),
    1163: (None, icon_leave), 1164: ("游戏大厅", icon_house),
    1166: (None, icon_smile),
}


# ---- tables ----

TABLE_BACK = (206, 218, 232)


def fill_tile(w, h):
    """The grid's background, tiled where there is no table; the table
    pictures stand on the same colour, so cells and fill meet unseen."""
    return Image.new("RGB", (w, h), TABLE_BACK)


def seat(d, box, fill=SEAT, rim=SEAT_DARK):
    """An empty chair: a cushion seen from above."""
    l, t, r, b = box
    d.rounded_rectangle((l + 3, t + 3, r - 3, b - 3), radius=10, fill=rim)
    d.rounded_rectangle((l + 5, t + 5, r - 5, b - 6), radius=9, fill=fill)
    d.ellipse((l + 14, t + 12, r - 14, b - 14), fill=tuple(min(255, c + 30) for c in fill))


def felt(img, box, radius, playing):
    top, bottom = (FELT_TOP, FELT_BOTTOM)
    if playing:
        top, bottom = (72, 176, 108), (34, 124, 74)
    l, t, r, b = box
    d = ImageDraw.Draw(img)
    d.rounded_rectangle((l - 4, t - 4, r + 4, b + 4), radius=radius + 4, fill=WOOD, outline=WOOD_DARK)
    art.panel_box(img, box, top, bottom, (16, 70, 40), radius=radius)


def tiles_on(d, box):
    """Four short walls of tiles around the middle of a mahjong table."""
    l, t, r, b = box
    cx, cy = (l + r) // 2, (t + b) // 2
    for i in range(-3, 3):
        for x, y in ((cx + i * 7, t + 6), (cx + i * 7, b - 14)):
            d.rectangle((x, y, x + 6, y + 8), fill=(250, 248, 236), outline=(60, 80, 60))
    for j in range(-2, 2):
        for x, y in ((l + 6, cy + j * 9), (r - 14, cy + j * 9)):
            d.rectangle((x, y, x + 8, y + 8), fill=(36, 140, 80), outline=(250, 248, 236))


# Four-player table of the kinds' folders: chairs top, right, bottom, left.
MAHJONG_SIZE = (220, 196)
MAHJONG_FELT = (62, 60, 158, 134)
MAHJONG_CHAIRS = [(85, 4, 135, 54), (164, 71, 214, 121), (85, 138, 135, 188), (6, 71, 56, 121)]
MAHJONG_NAMES = [(139, 20, 219, 38), (160, 124, 220, 140), (139, 154, 219, 172), (0, 124, 60, 140)]
MAHJONG_STYLES = [0x4 | 0x20, 0x2, 0x4 | 0x20, 0x2]
MAHJONG_READY = [(62, 20), (179, 48), (62, 154), (21, 48)]
MAHJONG_LOCK = (100, 62)
MAHJONG_LABEL = (62, 88, 158, 104)


def mahjong_table(playing, size=MAHJONG_SIZE, chairs=MAHJONG_CHAIRS, felt_box=MAHJONG_FELT):
    w, h = size
    img = Image.new("RGB", (w, h), TABLE_BACK)
    felt(img, felt_box, 10, playing)
    d = ImageDraw.Draw(img)
    if playing:
        tiles_on(d, felt_box)
    for box in chairs:
        seat(d, box)
    return img


# Many-player betting table: one chair, the way in, at the front.
BETTING_SIZE = (220, 196)
BETTING_CHAIRS = [(85, 136, 135, 186)]
BETTING_NAMES = [(139, 152, 219, 170)]
BETTING_STYLES = [0x4 | 0x20]
BETTING_READY = [(62, 150)]
BETTING_LOCK = (100, 8)
BETTING_LABEL = (60, 98, 160, 114)


def chip(d, cx, cy, r, colour):
    d.ellipse((cx - r, cy - r, cx + r, cy + r), fill=colour, outline=(60, 40, 0))
    d.ellipse((cx - r + 3, cy - r + 3, cx + r - 3, cy + r - 3), outline=WHITE)


def card_back(d, box):
    d.rounded_rectangle(box, radius=2, fill=(30, 90, 180), outline=WHITE)


def betting_table(playing, areas):
    """A half-round table with the dealer's side at the top and the betting
    areas (label, colour) along its curve."""
    w, h = BETTING_SIZE
    img = Image.new("RGB", (w, h), TABLE_BACK)
    d = ImageDraw.Draw(img)
    d.pieslice((4, -92, w - 5, 132), 0, 180, fill=WOOD, outline=WOOD_DARK)
    top, bottom = ((72, 176, 108), (34, 124, 74)) if playing else (FELT_TOP, FELT_BOTTOM)
    layer = skin.vgrad(w, h, top, bottom)
    mask = Image.new("L", (w, h), 0)
    ImageDraw.Draw(mask).pieslice((10, -86, w - 11, 126), 0, 180, fill=255)
    img.paste(layer, (0, 0), mask)
    d = ImageDraw.Draw(img)
    d.rectangle((70, 4, 150, 22), fill=(16, 70, 40), outline=(250, 220, 120))
    n = len(areas)
    for i, (label, colour) in enumerate(areas):
        cx = 30 + (w - 60) * i // max(1, n - 1) if n > 1 else w // 2
        cy = 58 + (18 if 0 < i < n - 1 else 0)
        d.ellipse((cx - 20, cy - 14, cx + 20, cy + 14), outline=colour, width=2)
        art.text_centred(d, (cx - 20, cy - 14, cx + 20, cy + 14), label, 12, colour)
        if playing:
            chip(d, cx + 12, cy + 12, 6, (236, 180, 40))
    if playing:
        for k in range(3):
            card_back(d, (86 + k * 16, 26, 100 + k * 16, 44))
    seat(d, BETTING_CHAIRS[0])
    return img


OX_AREAS = [("天", (250, 220, 120)), ("地", (250, 220, 120)), ("玄", (250, 220, 120)), ("黄", (250, 220, 120))]
BACCARAT_AREAS = [("闲", (120, 180, 255)), ("和", (140, 230, 140)), ("庄", (255, 140, 120))]


# ---- marks ----

def ready_mark(w, h):
    img = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    d.ellipse((0, 0, w - 1, h - 1), fill=(40, 160, 60, 255), outline=(10, 90, 20, 255))
    d.line((w * 0.25, h * 0.52, w * 0.43, h * 0.72, w * 0.76, h * 0.3), fill=WHITE + (255,), width=max(2, w // 8))
    return img


def lock_mark(w, h):
    img = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    d.arc((w * 0.25, 1, w * 0.75, h * 0.6), 180, 360, fill=(90, 90, 100, 255), width=max(2, w // 8))
    d.line((w * 0.25, h * 0.3, w * 0.25, h * 0.45), fill=(90, 90, 100, 255), width=max(2, w // 8))
    d.line((w * 0.75 - 1, h * 0.3, w * 0.75 - 1, h * 0.45), fill=(90, 90, 100, 255), width=max(2, w // 8))
    d.rounded_rectangle((2, h * 0.42, w - 3, h - 2), radius=2, fill=(240, 180, 30, 255), outline=(130, 80, 0, 255))
    d.ellipse((w / 2 - 2, h * 0.58, w / 2 + 2, h * 0.58 + 4), fill=INK + (255,))
    return img


def face_back(w, h):
    """Drawn at every chair, under a seated user's face: the chair's cushion,
    so a free chair still looks like the table picture's seat."""
    img = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    seat(ImageDraw.Draw(img), (-1, -1, w + 1, h + 1))
    return img


def focus_frames(fw, fh):
    """The focus frame around a chair: normal, then pressed."""
    img = Image.new("RGBA", (fw * 2, fh), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    for k, (outer, inner) in enumerate([((250, 200, 40), (255, 240, 150)), ((230, 120, 20), (250, 190, 90))]):
        x0 = fw * k
        d.rounded_rectangle((x0, 0, x0 + fw - 1, fh - 1), radius=8, outline=outer + (255,), width=3)
        d.rounded_rectangle((x0 + 3, 3, x0 + fw - 4, fh - 4), radius=6, outline=inner + (200,), width=1)
    return img


# Match tables of HallRes: 4 chairs at the places the room uses for them.
MATCH4_SIZE = (204, 262)
MATCH4_CHAIRS = [(76, 22, 124, 70), (145, 89, 193, 137), (76, 155, 124, 203), (10, 89, 58, 137)]
MATCH4_FELT = (62, 76, 138, 150)
MATCH3_CHAIRS = [(85, 4, 135, 54), (164, 110, 214, 160), (6, 110, 56, 160)]


def match4_table(playing):
    img = mahjong_table(playing, MATCH4_SIZE, [(l - 1, t - 1, r + 1, b + 1) for l, t, r, b in MATCH4_CHAIRS],
                        MATCH4_FELT)
    d = ImageDraw.Draw(img)
    d.rounded_rectangle((60, 240, 148, 258), radius=4, fill=(34, 96, 182), outline=(120, 170, 230))
    return img


def single_table_back(w, h):
    img = fill_tile(w, h)
    d = ImageDraw.Draw(img)
    d.rectangle((0, 0, w - 1, h - 1), outline=(150, 172, 200))
    d.rounded_rectangle((w // 2 - 60, h // 2 - 34, w // 2 + 60, h // 2 + 34), radius=10, fill=FELT_TOP,
                        outline=WOOD_DARK, width=3)
    art.text_centred(d, (0, h // 2 - 34, w, h // 2 + 34), "选择游戏桌", 14, WHITE)
    return img


# ---- HallRes's drawing by kind ----

def draw(kind, w, h, frames):
    """A HallRes picture of one of the kinds "room:..." of
    make_hallres_art.py, checked against the size asked for."""
    img = _draw(kind, w, h, frames)
    if img.size != (w * frames, h):
        raise SystemExit("room_art %s: drawn %s, wanted %s" % (kind, img.size, (w * frames, h)))
    return img


def _draw(kind, w, h, frames):
    if kind == "room:frame:tl":
        return frame_top_left(w, h)
    if kind == "room:frame:t":
        return band(w, h)
    if kind == "room:frame:tr":
        return frame_top_right(w, h)
    if kind in ("room:frame:l", "room:frame:r"):
        return edge(w, h, kind.endswith("r"))
    if kind == "room:frame:bl":
        return frame_bottom(w, h, "left")
    if kind == "room:frame:b":
        return frame_bottom(w, h)
    if kind == "room:frame:br":
        return frame_bottom(w, h, "right")
    if kind == "room:right_view":
        return right_view(w, h)
    if kind.startswith("room:button:"):
        label, icon = ROOM_BUTTONS[int(kind.rsplit(":", 1)[1])]
        return button_strip(w, h, label, icon)
    if kind == "room:match4":
        return match4_table(False)
    if kind == "room:match4_playing":
        return match4_table(True)
    if kind == "room:match3":
        return mahjong_table(False, (w, h), MATCH3_CHAIRS)
    if kind == "room:match3_playing":
        return mahjong_table(True, (w, h), MATCH3_CHAIRS)
    if kind == "room:fill":
        return fill_tile(w, h)
    if kind == "room:single_table":
        return single_table_back(w, h)
    if kind == "room:ready":
        return ready_mark(w, h)
    if kind == "room:lock":
        return lock_mark(w, h)
    if kind == "room:focus":
        return focus_frames(w, h)
    raise SystemExit("room_art: unknown kind %s" % kind)
