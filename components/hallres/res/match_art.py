"""The match window's pictures (HallRes, drawn through make_hallres_art.py),
in the room page's colours.

Where the match window takes them:
    "LOBBY_MATCH_BACK"          the header, drawn centred at the top; the
                                title at (42, 7), the labels from (14, 40)
                                down to (14, 103), the count centred on
                                (325, 81), the progress groove at y 125, the
                                tab buttons at y 143
    "LOBBY_MATCH_RATE"          the separator between the two counts
    "LOBBY_MATCH_RATE_MUMBER1"  the waiting count's digits, 0 to 9 side by side
    "LOBBY_MATCH_RATE_MUMBER2"  the players-to-start digits
    "LOBBY_MATCH_LINE_STATUS"   the progress piece, tiled and moving right
    bitmaps 1196 sign up, 1224 withdraw (both at (464, 55)), 1198 leave the
    room, 1199 the plaza (both at (582, 55)), 1221 tables, 1222 match rules,
    1197 match rank (the tab group); five frames each, colour-keyed without a
    region, so their key carries the header at their places.
"""
import os
import sys

from PIL import Image, ImageDraw

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "..", "controls", "res"))
import make_skin_art as skin  # noqa: E402
import plaza_art as art  # noqa: E402
import room_art as room  # noqa: E402

KEY = skin.KEY
WHITE = (255, 255, 255)

BACK_W, BACK_H = 736, 176       # the room page's 1024 less its right column
BUTTON = (112, 36)              # the state buttons
TAB = (100, 26)                 # the tab buttons
BUTTON_PLACES = {1196: (464, 55), 1224: (464, 55), 1198: (582, 55), 1199: (582, 55)}
TAB_Y = 143
PROGRESS_Y, PROGRESS_H = 125, 14
DIGIT1 = (16, 24)
DIGIT2 = (12, 18)
SEPARATOR = (14, 24)
LINE = (40, PROGRESS_H)

LABELS = {1196: "报名参赛", 1224: "退出比赛", 1198: "离开房间", 1199: "返回大厅",
          1221: "比赛桌子", 1222: "比赛规则", 1197: "比赛排名"}

GO_LOOKS = [
    ((255, 214, 110), (236, 150, 24), (150, 86, 10), WHITE),
    ((236, 150, 24), (255, 200, 90), (130, 70, 6), WHITE),
    ((255, 236, 170), (246, 190, 70), (170, 110, 20), WHITE),
    ((255, 228, 140), (246, 170, 40), (170, 100, 10), WHITE),
    ((226, 226, 226), (200, 200, 200), (160, 160, 160), (140, 140, 140)),
]
TAB_LOOKS = [
    ((120, 170, 228), (46, 104, 184), (20, 60, 120), WHITE),
    ((46, 104, 184), (100, 150, 214), (14, 48, 104), WHITE),
    ((255, 255, 255), (206, 224, 246), (40, 90, 160), (20, 60, 130)),
    ((150, 196, 244), (62, 124, 204), (20, 60, 120), WHITE),
    ((200, 208, 218), (170, 180, 194), (140, 150, 164), (120, 126, 136)),
]

_back = []


def header(w, h):
    """The band of the room page, a title strip, an information plate with
    its count box, the progress groove and the tab strip."""
    img = skin.vgrad(w, h, (70, 140, 222), (24, 78, 156))
    d = ImageDraw.Draw(img)
    art.vgrad_into(img, (0, 0, w, 32), room.BAND_TOP, room.BAND_BOTTOM)
    d.line((0, 31, w - 1, 31), fill=room.RIM)
    # the match emblem before the title
    d.ellipse((12, 6, 34, 28), fill=(250, 200, 60), outline=(150, 96, 10))
    d.polygon([(23, 10), (26, 17), (33, 17), (27, 21), (29, 27), (23, 23), (17, 27), (19, 21), (13, 17), (20, 17)],
              fill=(255, 246, 200))
    # the information plate
    d.rounded_rectangle((6, 35, 450, 120), radius=6, fill=(30, 70, 132), outline=(120, 170, 230))
    d.line((180, 40, 180, 116), fill=(70, 116, 186))
    # the count box in it
    d.rounded_rectangle((270, 66, 380, 96), radius=5, fill=(16, 44, 92), outline=(90, 140, 210))
    # the progress groove
    d.rectangle((0, PROGRESS_Y - 1, w - 1, PROGRESS_Y + PROGRESS_H), fill=(12, 36, 76))
    d.line((0, PROGRESS_Y + PROGRESS_H, w - 1, PROGRESS_Y + PROGRESS_H), fill=(110, 160, 224))
    # the tab strip
    art.vgrad_into(img, (0, TAB_Y - 3, w, h), (206, 222, 240), (170, 194, 224))
    d.line((0, TAB_Y - 3, w - 1, TAB_Y - 3), fill=room.RIM)
    d.line((0, h - 1, w - 1, h - 1), fill=(118, 150, 186))
    d.rectangle((0, 0, w - 1, h - 1), outline=room.RIM)
    return img


def back():
    if not _back:
        _back.append(header(BACK_W, BACK_H))
    return _back[0]


def on_header(img, place):
    """The key pixels of a strip take the header at the button's place."""
    fw, fh = img.size[0] // 5, img.size[1]
    x, y = place
    ground = back().crop((x, y, x + fw, y + fh)).load()
    px = img.load()
    for k in range(5):
        for j in range(fh):
            for i in range(fw):
                if px[k * fw + i, j] == KEY:
                    px[k * fw + i, j] = ground[i, j]
    return img


def button(rid, w, h):
    looks = GO_LOOKS if rid == 1196 else art.BUTTON_LOOKS
    img = art.label_strip(w, h, 5, LABELS[rid], looks, 14)
    return on_header(img, BUTTON_PLACES[rid])


def tab(rid, w, h):
    img = art.label_strip(w, h, 5, LABELS[rid], TAB_LOOKS, 12)
    order = [1221, 1222, 1197].index(rid)
    x = (BACK_W - 3 * w - 16) // 2 + order * (w + 8)
    return on_header(img, (x, TAB_Y))


def digits(fw, fh, fill, size):
    img = Image.new("RGBA", (fw * 10, fh), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    for k in range(10):
        box = (fw * k, 0, fw * (k + 1), fh)
        art.text_centred(d, (box[0] + 1, box[1] + 1, box[2] + 1, box[3] + 1), str(k), size, (10, 24, 50, 255))
        art.text_centred(d, box, str(k), size, fill)
    return img


def separator(w, h):
    img = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    d.line((w - 3, 3, 2, h - 4), fill=(10, 24, 50, 255), width=4)
    d.line((w - 4, 3, 3, h - 4), fill=(230, 240, 255, 255), width=2)
    return img


def line_piece(w, h):
    """Green with light slanted stripes: tiled, it moves as the offset grows."""
    img = skin.vgrad(w, h, (140, 230, 110), (40, 150, 50))
    d = ImageDraw.Draw(img)
    for x0 in range(-h, w, 20):
        d.polygon([(x0, h), (x0 + h, 0), (x0 + h + 6, 0), (x0 + 6, h)], fill=(180, 246, 150))
    return img


def draw(kind, w, h, frames, png):
    if kind == "back":
        img = back()
    elif kind == "rate":
        img = separator(w, h)
    elif kind == "digits1":
        img = digits(w, h, (255, 226, 70, 255), 20)
    elif kind == "digits2":
        img = digits(w, h, (230, 240, 255, 255), 15)
    elif kind == "line":
        img = line_piece(w, h)
    elif kind.startswith("button:"):
        img = button(int(kind.split(":")[1]), w, h)
    elif kind.startswith("tab:"):
        img = tab(int(kind.split(":")[1]), w, h)
    else:
        raise SystemExit("match_art: unknown kind %s" % kind)
    if img.size != (w * frames, h):
        raise SystemExit("match_art %s: drawn %s, wanted %s" % (kind, img.size, (w * frames, h)))
    return img if png else img.convert("RGB")
