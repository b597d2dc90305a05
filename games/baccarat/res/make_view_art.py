#!/usr/bin/env python3
"""Draws the baccarat view's and history chart's pictures, button strips and
chip cursors, and writes the resource list baccarat_view_art.rc that
BaccaratView.rc includes.

Usage: make_view_art.py OUTPUT_FOLDER

The view is 780 x 698 in the game frame; its places are fixed, so the table
carries the labels and frames of the panels the view writes into.

PNG pictures (per-pixel alpha):
  VIEW_CENTER          780 x 698, the table: the eight betting areas at the
                       view's rectangles, the limits box (values at x 100,
                       y 42 / 64 / 86), the banker panel (labels drawn by the
                       view), the queue strip, the own panel's frame, the
                       history strip's three rows from (272, 591) with the
                       count labels, the chip tray
  JETTOM_VIEW          6 cells of 56 x 35, the chips 100 to 5,000,000 on a pile
  SCORE_NUMBER         10 digits of 14 x 20 (an area's pile value)
  ME_SCORE_NUMBER      10 digits of 12 x 16 (the own bet)
  CHART_NUMBER         10 digits of 10 x 14 (the history strip's totals)
  WIN_FLAGS            3 cells of 34 x 34: no change, won, lost
  GAME_POINT           12 cells of 80 x 36: 0 to 7 points, banker 8, banker 9,
                       player 8, player 9
  FLASH_JETTON_AREA    8 cells of 170 x 100: the end highlight, a glowing
                       badge centred where the view puts its area's centre
  FLASH_JETTON_AREAEX  8 cells of 290 x 210: the hover frame round the area's
                       rectangle at the cell's place
  TIME_FLAG            3 cells of 120 x 30: free, betting, opening
  GAME_END             272 x 116, the end panel (values at its y 48 and 83)
  USER_BOX             52 x 52, the avatar frame
  CHANGE_BANKER        900 x 210: 6 frames of 150 x 70 in 3 rows (no banker,
                       you are banker, banker changed)
  FIRE_EFFECT          8 frames of 80 x 60
  CHART_BACK           484 x 383, the chart with its labels, road and plate
  CHART_XIAN, CHART_ZHUANG, CHART_PING              29 x 29 beads
  CHART_XIAN_EX, CHART_ZHUANG_EX, CHART_PING_EX     14 x 14 road marks
  TWO_PAIR_FLAG        14 x 7: banker pair (left half), player pair (right)
Bitmaps (five frames side by side: normal, pressed, focused, hover,
disabled; magenta outside the shape):
  156 152 153 157 227 228  the chips 100 to 5,000,000 (50 x 50 frames)
  179 "申请上庄", 212 "取消申请", 180 "我要下庄" (76 x 26)
  190, 191 history back and forward (20 x 96), 217 "路单" (56 x 28),
  237 "取款", 234 "存款" (56 x 28), 220 the chart's close (16 x 16)
  193 (one picture, 150 x 100): the queue list's background
Cursors (32 x 32): 168 167 166 165 187 188, the chips 100 to 5,000,000.
Everything is drawn here in the lobby's colours; nothing comes from elsewhere.
"""
import io
import os
import sys

from PIL import Image, ImageDraw, ImageFilter

HERE = os.path.dirname(os.path.abspath(__file__))
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(HERE, "..", "..", "..", "controls", "res"))
sys.path.insert(0, os.path.join(HERE, "..", "..", "..", "components", "hallres", "res"))
sys.path.insert(0, os.path.join(HERE, "..", "..", "bullclient", "res"))
import make_skin_art as skin  # noqa: E402  the skin's colours and shapes
import plaza_art as pa  # noqa: E402  fonts and button strips
import make_bull_widget_art as chips  # noqa: E402  the platform's chips and cursor files

VIEW = (780, 698)
WHITE = (255, 255, 255)
GOLD = (250, 204, 60)
GOLD_RIM = (170, 120, 20)
FELT_TOP = (22, 74, 120)
FELT_BOTTOM = (10, 40, 76)
PLAYER_INK = (90, 160, 255)
BANKER_INK = (240, 80, 70)
TIE_INK = (90, 210, 110)

JETTONS = [100, 1000, 10000, 100000, 1000000, 5000000]
JETTON_BITMAPS = {100: 156, 1000: 152, 10000: 153, 100000: 157, 1000000: 227, 5000000: 228}
JETTON_CURSORS = {100: 168, 1000: 167, 10000: 166, 100000: 165, 1000000: 187, 5000000: 188}

# The view's areas: rectangle, name, odds, ink (as GameClientView.cpp).
AREAS = {
    1: ((7, 231, 247, 423), "闲", "1赔1", PLAYER_INK),
    2: ((247, 334, 530, 436), "平", "1赔8", TIE_INK),
    3: ((530, 231, 778, 423), "庄", "1赔1", BANKER_INK),
    4: ((7, 425, 247, 502), "闲天王", "1赔2", PLAYER_INK),
    5: ((530, 425, 778, 502), "庄天王", "1赔2", BANKER_INK),
    6: ((247, 425, 530, 501), "同点平", "1赔33", TIE_INK),
    7: ((7, 145, 247, 231), "闲对子", "1赔11", PLAYER_INK),
    8: ((530, 145, 778, 231), "庄对子", "1赔11", BANKER_INK),
}
CENTRES = {1: (127, 317), 2: (388, 375), 3: (654, 317), 4: (127, 453), 5: (654, 453), 6: (388, 453),
           7: (127, 178), 8: (654, 178)}
# Cell and place of each area's two highlights.
FLASH_EX = {1: (1, -18, 218), 2: (6, 245, 287), 3: (0, 508, 218), 4: (5, -17, 376), 5: (4, 509, 375),
            6: (7, 245, 377), 7: (3, -16, 100), 8: (2, 507, 96)}
FLASH = {1: (1, 38, 260), 2: (6, 300, 318), 3: (0, 572, 258), 4: (5, 35, 409), 5: (4, 571, 410),
         6: (7, 305, 408), 7: (3, 36, 124), 8: (2, 573, 125)}
FLASH_CELL = (170, 100)
FLASH_EX_CELL = (290, 210)


def outlined(d, box, text, size, fill, edge):
    chips.outlined(d, box, text, size, fill, edge)


def digits(cell, size, fill, edge):
    return chips.cells([str(n) for n in range(10)], cell, size, fill, edge)


def rgba(c, a=255):
    return tuple(c) + (a,)


def plate(w, h, top, bottom, rim, radius=8, alpha=230):
    img = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    body = skin.vgrad(w, h, top, bottom).convert("RGBA")
    mask = Image.new("L", (w, h), 0)
    ImageDraw.Draw(mask).rounded_rectangle((0, 0, w - 1, h - 1), radius=radius, fill=alpha)
    img.paste(body, (0, 0), mask)
    ImageDraw.Draw(img).rounded_rectangle((0, 0, w - 1, h - 1), radius=radius, outline=rgba(rim))
    return img


def view_center():
    w, h = VIEW
    img = skin.vgrad(w, h, FELT_TOP, FELT_BOTTOM).convert("RGBA")
    d = ImageDraw.Draw(img)
    # The felt's oval and the areas.
    d.rounded_rectangle((3, 140, w - 3, 507), radius=26, fill=(16, 92, 70, 255), outline=rgba(GOLD_RIM), width=3)
    for n, (rc, name, odds, ink) in AREAS.items():
        l, t, r, b = rc
        d.rounded_rectangle((l + 3, t + 3, r - 3, b - 3), radius=10, fill=(20, 110, 84, 255),
                            outline=rgba(GOLD), width=2)
        cx, cy = CENTRES[n]
        big = 40 if n in (1, 3) else (28 if n == 2 else 20)
        top = cy - big - 26 if n in (1, 3) else t + 6
        outlined(d, (l, top, r, top + big + 8), name, big, ink, (10, 30, 40))
        pa.text_centred(d, (l, b - 26, r, b - 6), odds, 13, rgba((220, 230, 200)))
    # The card rows' places between the pair areas: the player's three cards
    # end at x 382, the banker's start at x 400 (cards 70 x 95 at y 239).
    for (x0, x1, label, ink) in ((278, 382, "闲家", PLAYER_INK), (400, 504, "庄家", BANKER_INK)):
        d.rounded_rectangle((x0 - 4, 234, x1 + 4, 332), radius=8, outline=rgba(ink, 160), width=2)
        outlined(d, (x0, 208, x1, 232), label, 16, ink, (10, 30, 40))
    # The limits box: the view writes the three values at x 100.
    d.rounded_rectangle((8, 34, 200, 104), radius=8, fill=(8, 28, 54, 235), outline=rgba(GOLD_RIM))
    for k, label in enumerate(("庄可下:", "闲可下:", "平可下:")):
        pa.text_at(d, 16, 43 + 22 * k, label, 12, rgba((211, 149, 62)))
    # The banker panel and the queue strip.
    d.rounded_rectangle((298, 8, 520, 110), radius=10, fill=(8, 28, 54, 235), outline=rgba(GOLD_RIM))
    pa.text_at(d, 306, 15, "庄家", 12, rgba(GOLD))
    d.rounded_rectangle((590, 8, 772, 108), radius=10, fill=(8, 28, 54, 235), outline=rgba(GOLD_RIM))
    pa.text_at(d, 598, 14, "上庄队列", 12, rgba(GOLD))
    # The own panel.
    d.rounded_rectangle((4, 552, 190, 692), radius=10, fill=(8, 28, 54, 235), outline=rgba(GOLD_RIM))
    for k, label in enumerate(("昵称:", "总分:", "成绩:", "魅力:")):
        pa.text_at(d, 68, 560 + 17 * k, label, 12, rgba((211, 149, 62)))
    # The history strip: banker, player and tie rows, 13 entries of 34.
    x0, y0 = w // 2 - 118, h // 2 + 242
    d.rounded_rectangle((x0 - 30, y0 - 4, x0 + 34 * 13 + 58, y0 + 106), radius=8, fill=(8, 28, 54, 235),
                        outline=rgba(GOLD_RIM))
    for k, (label, ink) in enumerate((("庄", BANKER_INK), ("闲", PLAYER_INK), ("平", TIE_INK))):
        y = y0 + 34 * k
        outlined(d, (x0 - 28, y, x0 - 2, y + 34), label, 16, ink, (0, 0, 0))
        for j in range(13):
            d.rectangle((x0 + 34 * j, y, x0 + 34 * j + 33, y + 33), outline=(40, 70, 110, 255))
    # The chip tray under the chip buttons.
    d.rounded_rectangle((w // 2 - 70, h // 2 + 168, w // 2 + 340, h // 2 + 232), radius=12,
                        fill=(8, 28, 54, 200), outline=rgba(GOLD_RIM))
    # Opaque all over: the panels' alpha is laid on the felt here.
    back = skin.vgrad(w, h, FELT_TOP, FELT_BOTTOM).convert("RGBA")
    back.alpha_composite(img)
    return back


def jetton_cells():
    one = [chips.chip(v) for v in JETTONS]
    cw, ch = one[0].size
    img = Image.new("RGBA", (cw * 6, ch), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    for k, c in enumerate(one):
        img.alpha_composite(c, (k * cw, 0))
        box = (k * cw, 0, (k + 1) * cw, chips.CHIP_FACE[1])
        outlined(d, box, chips.CHIP_LABELS[JETTONS[k]], 12, WHITE, chips.CHIP_COLOURS[JETTONS[k]][1])
    return img


def labels(cell, texts, size, colours, back=None):
    cw, ch = cell
    img = Image.new("RGBA", (cw * len(texts), ch), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    for n, t in enumerate(texts):
        if back is not None:
            img.alpha_composite(plate(cw - 2, ch - 2, *back[n]), (n * cw + 1, 1))
        fill, edge = colours[n]
        outlined(d, (n * cw, 0, (n + 1) * cw, ch), t, size, fill, edge)
    return img


def win_flags():
    cw = 34
    img = Image.new("RGBA", (cw * 3, cw), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    for n, (fill, rim) in enumerate((((170, 170, 180), (90, 90, 100)), ((240, 70, 60), (130, 20, 10)),
                                     ((70, 130, 240), (20, 50, 130)))):
        d.ellipse((n * cw + 3, 3, n * cw + cw - 4, cw - 4), fill=rgba(fill, 220), outline=rgba(rim), width=2)
    return img


def game_points():
    texts = ["%d点" % n for n in range(8)] + ["庄8点", "庄9点", "闲8点", "闲9点"]
    colours = [(GOLD, (90, 40, 0))] * 8 + [(WHITE, (120, 20, 10))] * 2 + [(WHITE, (20, 40, 120))] * 2
    back = [((60, 60, 80), (20, 20, 40), GOLD_RIM)] * 8 + [((230, 80, 60), (140, 30, 20), GOLD)] * 2 + \
        [((80, 140, 240), (30, 60, 150), GOLD)] * 2
    return labels((80, 36), texts, 20, colours, back)


def flash_area():
    cw, ch = FLASH_CELL
    img = Image.new("RGBA", (cw * 8, ch), (0, 0, 0, 0))
    for n, (cell, x, y) in FLASH.items():
        glow = Image.new("RGBA", (cw, ch), (0, 0, 0, 0))
        g = ImageDraw.Draw(glow)
        cx, cy = CENTRES[n][0] - x, CENTRES[n][1] - y
        g.ellipse((cx - 78, cy - 40, cx + 78, cy + 40), fill=(255, 236, 120, 120))
        glow = glow.filter(ImageFilter.GaussianBlur(6))
        g = ImageDraw.Draw(glow)
        g.ellipse((cx - 70, cy - 34, cx + 70, cy + 34), outline=rgba(GOLD), width=3)
        outlined(g, (cx - 70, cy - 30, cx + 70, cy + 30), AREAS[n][1], 28 if n <= 3 else 20, WHITE, GOLD_RIM)
        img.alpha_composite(glow, (cell * cw, 0))
    return img


def flash_area_ex():
    cw, ch = FLASH_EX_CELL
    img = Image.new("RGBA", (cw * 8, ch), (0, 0, 0, 0))
    for n, (cell, x, y) in FLASH_EX.items():
        l, t, r, b = AREAS[n][0]
        box = (l - x, t - y, r - x - 1, b - y - 1)
        frame = Image.new("RGBA", (cw, ch), (0, 0, 0, 0))
        f = ImageDraw.Draw(frame)
        f.rounded_rectangle(box, radius=10, fill=(255, 255, 255, 46), outline=(255, 240, 150, 255), width=4)
        img.alpha_composite(frame.crop((0, 0, cw, ch)), (cell * cw, 0))
    return img


def game_end():
    w, h = 272, 116
    img = plate(w, h, (30, 60, 110), (12, 28, 60), GOLD, radius=12, alpha=235)
    d = ImageDraw.Draw(img)
    outlined(d, (0, 4, w, 30), "本局结算", 16, GOLD, (60, 30, 0))
    for x, y, label in ((8, 48, "成绩:"), (118, 48, "返还:"), (8, 83, "庄家:")):
        pa.text_at(d, x, y, label, 13, rgba((211, 149, 62)))
    return img


def user_box():
    img = Image.new("RGBA", (52, 52), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    d.rounded_rectangle((0, 0, 51, 51), radius=5, fill=(10, 20, 40, 255), outline=rgba(GOLD), width=2)
    return img


def change_banker():
    fw, fh = 150, 70
    img = Image.new("RGBA", (fw * 6, fh * 3), (0, 0, 0, 0))
    for row, text in enumerate(("无人坐庄", "您已上庄", "庄家轮换")):
        for k in range(6):
            frame = plate(fw - 4, fh - 4, (250, 210, 90), (200, 120, 20), GOLD_RIM, radius=14,
                          alpha=80 + 35 * k)
            d = ImageDraw.Draw(frame)
            outlined(d, (0, 0, fw - 4, fh - 4), text, 16 + k, WHITE, (120, 50, 0))
            img.alpha_composite(frame, (k * fw + 2, row * fh + 2))
    return img


def fire_effect():
    fw, fh = 80, 60
    img = Image.new("RGBA", (fw * 8, fh), (0, 0, 0, 0))
    for k in range(8):
        frame = Image.new("RGBA", (fw, fh), (0, 0, 0, 0))
        d = ImageDraw.Draw(frame)
        for j in range(7):
            x = 10 + j * 10
            top = 8 + ((j * 7 + k * 11) % 23)
            d.polygon([(x - 7, fh - 4), (x, top), (x + 7, fh - 4)], fill=(255, 120 + 12 * j, 20, 220))
            d.polygon([(x - 3, fh - 4), (x, top + 12), (x + 3, fh - 4)], fill=(255, 240, 150, 240))
        img.alpha_composite(frame.filter(ImageFilter.GaussianBlur(1)), (k * fw, 0))
    return img


def chart_back():
    w, h = 484, 383
    img = plate(w, h, (236, 242, 250), (206, 220, 238), skin.CAPTION_RIM, radius=10, alpha=255)
    d = ImageDraw.Draw(img)
    # The figures' band stays light: the view writes them in pure blue, green and red.
    band = skin.vgrad(w - 2, 68, (252, 253, 255), (214, 226, 242)).convert("RGBA")
    img.alpha_composite(band, (1, 1))
    d = ImageDraw.Draw(img)
    d.line((6, 44, w - 7, 44), fill=rgba((170, 190, 214)))
    d.line((6, 69, w - 7, 69), fill=rgba(skin.CAPTION_RIM))
    for x, label, ink in ((16, "闲", PLAYER_INK), (168, "和", TIE_INK), (316, "庄", BANKER_INK)):
        outlined(d, (x, 12, x + 26, 38), label, 16, WHITE, tuple(c * 2 // 3 for c in ink))
    for x, label in ((12, "闲对:"), (137, "庄对:"), (240, "闲天王:"), (352, "庄天王:")):
        pa.text_at(d, x, 52, label, 13, rgba(skin.MENU_TEXT))
    # The road: 6 x 29 cells of 16 from (10, 75); the bead plate: 14 x 6 of 31 from (9, 187).
    d.rectangle((8, 73, 8 + 16 * 29 + 2, 75 + 16 * 6 + 1), fill=(255, 255, 255, 255), outline=rgba(skin.CAPTION_RIM))
    for c in range(30):
        d.line((9 + 16 * c, 74, 9 + 16 * c, 75 + 16 * 6), fill=(200, 210, 226, 255))
    for r in range(7):
        d.line((9, 74 + 16 * r, 9 + 16 * 29, 74 + 16 * r), fill=(200, 210, 226, 255))
    d.rectangle((7, 185, 9 + 31 * 14 + 1, 187 + 31 * 6 + 1), fill=(255, 255, 255, 255),
                outline=rgba(skin.CAPTION_RIM))
    for c in range(15):
        d.line((8 + 31 * c, 186, 8 + 31 * c, 187 + 31 * 6), fill=(200, 210, 226, 255))
    for r in range(7):
        d.line((8, 186 + 31 * r, 8 + 31 * 14, 186 + 31 * r), fill=(200, 210, 226, 255))
    pa.text_at(d, 452, 190, "珠", 13, rgba(skin.CAPTION_RIM))
    pa.text_at(d, 452, 210, "盘", 13, rgba(skin.CAPTION_RIM))
    return img


def bead(ink, text, size, filled):
    img = Image.new("RGBA", (size, size), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    if filled:
        d.ellipse((0, 0, size - 1, size - 1), fill=rgba(ink), outline=rgba(tuple(c // 2 for c in ink)))
        pa.text_centred(d, (0, 0, size, size), text, 15, rgba(WHITE))
    else:
        d.ellipse((1, 1, size - 2, size - 2), outline=rgba(ink), width=2)
    return img


def pair_flag():
    img = Image.new("RGBA", (14, 7), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    d.ellipse((0, 0, 6, 6), fill=rgba(BANKER_INK), outline=rgba(WHITE))
    d.ellipse((7, 0, 13, 6), fill=rgba(PLAYER_INK), outline=rgba(WHITE))
    return img


def chip_button(value):
    """Five 50 x 50 frames of a chip seen from above, magenta outside."""
    fw = 50
    face, rim = chips.CHIP_COLOURS[value]
    strip = Image.new("RGB", (fw * 5, fw), skin.KEY)
    d = ImageDraw.Draw(strip)
    for k in range(5):
        x0 = k * fw
        f, r = face, rim
        if k == 4:
            f, r = (150, 150, 150), (100, 100, 100)
        elif k == 1:
            f = tuple(c * 4 // 5 for c in face)
        o = 1 if k == 1 else 0
        d.ellipse((x0 + 1 + o, 1 + o, x0 + fw - 2 + o, fw - 2 + o), fill=r, outline=tuple(c // 2 for c in r))
        d.ellipse((x0 + 7 + o, 7 + o, x0 + fw - 8 + o, fw - 8 + o), fill=f, outline=(255, 255, 255))
        for a in range(0, 360, 60):
            d.pieslice((x0 + 1 + o, 1 + o, x0 + fw - 2 + o, fw - 2 + o), a, a + 14, fill=(255, 255, 255))
        d.ellipse((x0 + 7 + o, 7 + o, x0 + fw - 8 + o, fw - 8 + o), fill=f, outline=(255, 255, 255))
        if k == 3:
            d.ellipse((x0, 0, x0 + fw - 1, fw - 1), outline=GOLD, width=2)
        ink = (90, 90, 90) if k == 4 else (255, 255, 255)
        edge = (60, 60, 60) if k == 4 else rim
        for dx, dy in ((-1, 0), (1, 0), (0, -1), (0, 1)):
            pa.text_centred(d, (x0 + o + dx, o + dy, x0 + fw + o + dx, fw + o + dy), chips.CHIP_LABELS[value], 13,
                            edge)
        pa.text_centred(d, (x0 + o, o, x0 + fw + o, fw + o), chips.CHIP_LABELS[value], 13, ink)
    return strip


def arrow_strip(w, h, left):
    def icon(d, x, cy, ink):
        cx = x - 8 + w // 2 - 2
        pts = [(cx + 4, cy - 8), (cx - 4, cy), (cx + 4, cy + 8)] if left else \
            [(cx - 4, cy - 8), (cx + 4, cy), (cx - 4, cy + 8)]
        d.polygon(pts, fill=ink)
    return _icon_strip(w, h, icon)


def _icon_strip(w, h, icon):
    img = pa.label_strip(w, h, 5, None, pa.BUTTON_LOOKS)
    d = ImageDraw.Draw(img)
    for k in range(5):
        ink = pa.BUTTON_LOOKS[k][3]
        o = 1 if k == 1 else 0
        icon(d, k * w + 8 + o, h // 2 + o, ink)
    return img


def close_strip():
    def icon(d, x, cy, ink):
        cx = x
        d.line((cx - 4, cy - 4, cx + 3, cy + 3), fill=ink, width=2)
        d.line((cx + 3, cy - 4, cx - 4, cy + 3), fill=ink, width=2)
    return _icon_strip(16, 16, icon)


def apply_list_back():
    return skin.vgrad(150, 100, (30, 52, 86), (14, 26, 48))


def bitmaps():
    out = {}
    for value, rid in JETTON_BITMAPS.items():
        out[rid] = chip_button(value)
    out[179] = pa.label_strip(76, 26, 5, "申请上庄", pa.ACTION_LOOKS, size=13)
    out[212] = pa.label_strip(76, 26, 5, "取消申请", pa.RED_LOOKS, size=13)
    out[180] = pa.label_strip(76, 26, 5, "我要下庄", pa.RED_LOOKS, size=13)
    out[190] = arrow_strip(20, 96, True)
    out[191] = arrow_strip(20, 96, False)
    out[217] = pa.label_strip(56, 28, 5, "路单", pa.BUTTON_LOOKS, size=13)
    out[237] = pa.label_strip(56, 28, 5, "取款", pa.BUTTON_LOOKS, size=13)
    out[234] = pa.label_strip(56, 28, 5, "存款", pa.BUTTON_LOOKS, size=13)
    out[220] = close_strip()
    out[193] = apply_list_back()
    return {rid: img.convert("RGB") for rid, img in out.items()}


def pictures():
    return {
        "VIEW_CENTER": view_center(),
        "JETTOM_VIEW": jetton_cells(),
        "SCORE_NUMBER": digits((14, 20), 17, GOLD, (60, 30, 0)),
        "ME_SCORE_NUMBER": digits((12, 16), 14, (170, 230, 255), (10, 40, 90)),
        "CHART_NUMBER": digits((10, 14), 12, WHITE, (0, 0, 0)),
        "WIN_FLAGS": win_flags(),
        "GAME_POINT": game_points(),
        "FLASH_JETTON_AREA": flash_area(),
        "FLASH_JETTON_AREAEX": flash_area_ex(),
        "TIME_FLAG": labels((120, 30), ["空闲时间", "下注时间", "开牌时间"], 15,
                            [(WHITE, (30, 60, 30)), (GOLD, (90, 30, 0)), (WHITE, (120, 20, 10))],
                            [((110, 190, 110), (40, 120, 40), GOLD_RIM), ((80, 140, 230), (30, 70, 160), GOLD),
                             ((240, 110, 80), (160, 40, 20), GOLD)]),
        "GAME_END": game_end(),
        "USER_BOX": user_box(),
        "CHANGE_BANKER": change_banker(),
        "FIRE_EFFECT": fire_effect(),
        "CHART_BACK": chart_back(),
        "CHART_XIAN": bead(PLAYER_INK, "闲", 29, True),
        "CHART_ZHUANG": bead(BANKER_INK, "庄", 29, True),
        "CHART_PING": bead(TIE_INK, "和", 29, True),
        "CHART_XIAN_EX": bead(PLAYER_INK, "", 14, False),
        "CHART_ZHUANG_EX": bead(BANKER_INK, "", 14, False),
        "CHART_PING_EX": bead(TIE_INK, "", 14, False),
        "TWO_PAIR_FLAG": pair_flag(),
    }


def main():
    if len(sys.argv) != 2:
        raise SystemExit(__doc__)
    out_dir = sys.argv[1]
    os.makedirs(out_dir, exist_ok=True)
    lines = ["// Drawn by make_view_art.py."]
    lines += chips.png_lines(out_dir, pictures())
    for rid, img in bitmaps().items():
        buf = io.BytesIO()
        img.save(buf, "BMP")
        chips.write_if_changed(os.path.join(out_dir, f"bmp_{rid}.bmp"), buf.getvalue())
        lines.append(f'{rid} BITMAP "bmp_{rid}.bmp"')
    for value, rid in JETTON_CURSORS.items():
        chips.write_if_changed(os.path.join(out_dir, f"cur_{rid}.cur"),
                         chips.cursor_bytes(chips.chip_cursor(value), (16, 16)))
        lines.append(f'{rid} CURSOR "cur_{rid}.cur"')
    chips.write_if_changed(os.path.join(out_dir, "baccarat_view_art.rc"), ("\n".join(lines) + "\n").encode("utf-8"))


if __name__ == "__main__":
    main()
