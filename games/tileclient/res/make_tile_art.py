#!/usr/bin/env python3
"""Draws the mahjong tiles of TileClient (the tile controls' image set).

Usage: make_tile_art.py OUTPUT_FOLDER

Face strips hold 43 faces side by side: 0 the back, 1-9 characters, 10-18
bamboos, 19-27 dots, 28-31 the winds, 32-34 the dragons (red, green, white),
35-42 the flowers. Each strip has a shadow (the face's size plus 3 px, the
shape 3 px down and right). Sizes fit a 780 x 698 game view:

  CARD_USER_BOTTOM(_GRAYED)  38 x 56   the local hand, standing
  CARD_USER_TABLE_BOTTOM     32 x 46   the local melds and shown hand
  CARD_USER_TABLE_LEFT/RIGHT 44 x 36   a claimed tile laid sideways in them
  CARD_TABLE_TOP/BOTTOM      25 x 36   lying tiles of the top and bottom player
  CARD_TABLE_LEFT/RIGHT      33 x 28   lying tiles of the left and right player
  CARD_USER_TOP 24 x 36, CARD_USER_LEFT/RIGHT 18 x 40   other players' backs
  CARD_HEAP_SINGLE/DOUBLE_HB 29 x 41 / 29 x 51, _V 37 x 33 / 37 x 43   walls

The tiles are ivory with the lobby's blue backs; labels use WenQuanYi Micro
Hei. Nothing comes from elsewhere.
"""
import os
import sys

from PIL import Image, ImageDraw, ImageFilter

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.join(HERE, "..", "..", "..")
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(ROOT, "controls", "res"))
sys.path.insert(0, os.path.join(ROOT, "components", "hallres", "res"))
import make_skin_art as skin  # noqa: E402  the skin's colours
import plaza_art  # noqa: E402  the lobby's font

FACES = 43
SS = 4  # drawn this many times larger, then reduced

IVORY = (250, 246, 232)
IVORY_EDGE = (214, 204, 178)
BACK = skin.CAPTION_BOTTOM
BACK_LIGHT = skin.CAPTION_TOP
BACK_RIM = skin.CAPTION_RIM
INK = (24, 40, 92)
RED = (204, 36, 36)
GREEN = (26, 132, 70)
BLUE = (32, 92, 180)
PURPLE = (140, 60, 150)

NUMERALS = "一二三四五六七八九"
WINDS = "东南西北"
FLOWERS = "春夏秋冬梅兰竹菊"

PIPS = {
    1: [(.5, .5)],
    2: [(.5, .27), (.5, .73)],
    3: [(.25, .2), (.5, .5), (.75, .8)],
    4: [(.3, .28), (.7, .28), (.3, .72), (.7, .72)],
    5: [(.28, .22), (.72, .22), (.5, .5), (.28, .78), (.72, .78)],
    6: [(x, y) for y in (.2, .5, .8) for x in (.3, .7)],
    7: [(.22, .13), (.5, .25), (.78, .37)] + [(x, y) for y in (.62, .86) for x in (.3, .7)],
    8: [(x, y) for y in (.14, .38, .62, .86) for x in (.3, .7)],
    9: [(x, y) for y in (.18, .5, .82) for x in (.2, .5, .8)],
}


def text_centre(d, cx, cy, text, size, fill):
    f = plaza_art.font(size)
    box = d.textbbox((0, 0), text, font=f)
    d.text((cx - (box[0] + box[2]) / 2, cy - (box[1] + box[3]) / 2), text, font=f, fill=fill)


def content(index, w, h):
    """The engraving of face index on an upright w x h transparent canvas."""
    img = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    m = min(w, h)
    if 1 <= index <= 9:
        text_centre(d, w / 2, h * 0.3, NUMERALS[index - 1], int(h * 0.36), INK + (255,))
        text_centre(d, w / 2, h * 0.72, "万", int(h * 0.4), RED + (255,))
    elif 10 <= index <= 18:
        v = index - 9
        pts = PIPS[v]
        sw = max(2, int(w * (0.16 if v > 4 else 0.2)))
        sh = int(h * (0.19 if v in (7, 8) else (0.26 if v > 2 else 0.34)))
        if v == 1:
            sw, sh = int(w * 0.3), int(h * 0.7)
        for i, (px, py) in enumerate(pts):
            x, y = px * w, py * h
            col = RED if (v in (5, 7, 9) and i in ((2,) if v == 5 else (0, 1, 2) if v == 7 else (3, 4, 5))) else GREEN
            d.rounded_rectangle((x - sw / 2, y - sh / 2, x + sw / 2, y + sh / 2), radius=sw / 2, fill=col + (255,))
            d.line((x - sw / 2, y, x + sw / 2, y), fill=(255, 255, 255, 200), width=max(1, SS))
    elif 19 <= index <= 27:
        v = index - 18
        pts = PIPS[v]
        r = m * (0.34 if v == 1 else 0.2 if v <= 2 else 0.16 if v <= 6 else 0.13)
        cols = [BLUE, GREEN, RED]
        for i, (px, py) in enumerate(pts):
            x, y = px * w, py * h
            col = cols[(i + v) % 3] if v != 1 else RED
            d.ellipse((x - r, y - r, x + r, y + r), fill=col + (255,))
            d.ellipse((x - r * .55, y - r * .55, x + r * .55, y + r * .55), fill=IVORY + (255,))
            d.ellipse((x - r * .3, y - r * .3, x + r * .3, y + r * .3), fill=col + (255,))
    elif 28 <= index <= 31:
        text_centre(d, w / 2, h / 2, WINDS[index - 28], int(m * 0.8), INK + (255,))
    elif index == 32:
        text_centre(d, w / 2, h / 2, "中", int(m * 0.85), RED + (255,))
    elif index == 33:
        text_centre(d, w / 2, h / 2, "发", int(m * 0.85), GREEN + (255,))
    elif index == 34:
        d.rectangle((w * .15, h * .12, w * .85, h * .88), outline=BLUE + (255,), width=max(SS, int(m * .09)))
    elif 35 <= index <= 42:
        k = index - 35
        col = (RED, GREEN, (214, 120, 20), BLUE, RED, PURPLE, GREEN, (214, 120, 20))[k]
        text_centre(d, w / 2, h * 0.56, FLOWERS[k], int(m * 0.72), col + (255,))
        text_centre(d, w * 0.78, h * 0.14, str(k % 4 + 1), int(m * 0.3), INK + (255,))
    return img


def lying(w, h, index, turn):
    """One tile of w x h lying face up (thickness at the bottom), its engraving
    turned by turn degrees counter-clockwise (90: read from the right player)."""
    W, H = w * SS, h * SS
    th = max(3, h // 9) * SS
    img = Image.new("RGBA", (W, H), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    r = 3 * SS
    d.rounded_rectangle((0, 0, W - 1, H - 1), radius=r, fill=BACK + (255,), outline=BACK_RIM + (255,), width=SS)
    if index == 0:
        d.rounded_rectangle((SS, SS, W - 1 - SS, H - 1 - th), radius=r, fill=BACK_LIGHT + (255,))
        d.rounded_rectangle((3 * SS, 3 * SS, W - 1 - 3 * SS, H - 1 - th - 2 * SS), radius=r,
                            outline=(255, 255, 255, 120), width=SS)
        return img.resize((w, h), Image.LANCZOS)
    d.rectangle((SS, H - th - 2 * SS, W - 1 - SS, H - th + SS), fill=IVORY_EDGE + (255,))
    d.rounded_rectangle((SS, SS, W - 1 - SS, H - 1 - th - SS), radius=r, fill=IVORY + (255,),
                        outline=IVORY_EDGE + (255,), width=SS)
    pad = 3 * SS
    cw, ch = W - 2 * pad, H - th - 2 * pad
    if turn % 180:
        art = content(index, ch, cw).rotate(turn, expand=True)
    else:
        art = content(index, cw, ch).rotate(turn)
    img.alpha_composite(art, (pad, pad))
    return img.resize((w, h), Image.LANCZOS)


def strip(w, h, turn, grey=False):
    img = Image.new("RGBA", (w * FACES, h), (0, 0, 0, 0))
    for i in range(FACES):
        tile = lying(w, h, i, turn)
        if grey:
            r, g, b, a = tile.split()
            rgb = Image.merge("RGB", (r, g, b))
            rgb = Image.blend(rgb, Image.new("RGB", rgb.size, (120, 120, 120)), 0.45)
            tile = Image.merge("RGBA", (*rgb.split(), a))
        img.paste(tile, (w * i, 0))
    return img


def shadow(w, h, alpha=80):
    img = Image.new("RGBA", (w + 3, h + 3), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    d.rounded_rectangle((3, 3, w + 2, h + 2), radius=3, fill=(0, 0, 0, alpha))
    return img.filter(ImageFilter.GaussianBlur(0.8))


def back(w, h, side):
    """A standing tile seen from behind (side 0) or from the side (1 shows the
    ivory face edge on the right, 3 on the left)."""
    W, H = w * SS, h * SS
    img = Image.new("RGBA", (W, H), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    r = 3 * SS
    d.rounded_rectangle((0, 0, W - 1, H - 1), radius=r, fill=BACK + (255,), outline=BACK_RIM + (255,), width=SS)
    d.rounded_rectangle((2 * SS, 2 * SS, W - 1 - 2 * SS, int(H * .35)), radius=r, fill=BACK_LIGHT + (255,))
    edge = max(3, w // 4) * SS
    if side == 1:
        d.rounded_rectangle((W - edge, SS, W - 1 - SS, H - 1 - SS), radius=r, fill=IVORY + (255,))
    elif side == 3:
        d.rounded_rectangle((SS, SS, edge, H - 1 - SS), radius=r, fill=IVORY + (255,))
    else:
        d.rectangle((SS, H - 4 * SS, W - 1 - SS, H - 1 - SS), fill=IVORY_EDGE + (255,))
    return img.resize((w, h), Image.LANCZOS)


def heap(w, h, double):
    """A face-down wall tile of w x h, or two stacked (the upper 10 px up)."""
    tile = lying(w, h, 0, 0)
    img = Image.new("RGBA", (w, h + (10 if double else 0)), (0, 0, 0, 0))
    if double:
        img.alpha_composite(tile, (0, 10))
    img.alpha_composite(tile, (0, 0))
    return img


def wild_mark(w, h):
    W, H = w * SS, h * SS
    img = Image.new("RGBA", (W, H), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    gold = (236, 176, 32)
    d.rounded_rectangle((SS, SS, W - 1 - SS, H - 1 - 6 * SS), radius=3 * SS, outline=gold + (255,), width=2 * SS)
    d.polygon([(SS, SS), (W * .5, SS), (SS, H * .36)], fill=gold + (230,))
    text_centre(d, W * .15, H * .1, "财", int(W * .26), (150, 20, 20, 255))
    return img.resize((w, h), Image.LANCZOS)


def arrows(cell):
    img = Image.new("RGBA", (cell * 4, cell), (0, 0, 0, 0))
    for k in range(4):
        C = cell * SS
        a = Image.new("RGBA", (C, C), (0, 0, 0, 0))
        d = ImageDraw.Draw(a)
        pts = [(C * .5, C * .08), (C * .9, C * .55), (C * .64, C * .55), (C * .64, C * .92),
               (C * .36, C * .92), (C * .36, C * .55), (C * .1, C * .55)]
        d.polygon(pts, fill=(246, 136, 20, 255), outline=(255, 255, 255, 255))
        d.line(pts + [pts[0]], fill=(255, 255, 255, 255), width=SS)
        # Frame k points to the provider: up, right, down, left.
        a = a.rotate(-90 * k).resize((cell, cell), Image.LANCZOS)
        img.paste(a, (cell * k, 0))
    return img


def digits(cw, ch):
    img = Image.new("RGBA", (cw * 11, ch), (0, 0, 0, 0))
    for k, text in enumerate(["×"] + [str(i) for i in range(10)]):
        c = Image.new("RGBA", (cw * SS, ch * SS), (0, 0, 0, 0))
        d = ImageDraw.Draw(c)
        f = plaza_art.font(int(ch * SS * 1.0))
        box = d.textbbox((0, 0), text, font=f)
        d.text((cw * SS / 2 - (box[0] + box[2]) / 2, ch * SS / 2 - (box[1] + box[3]) / 2), text, font=f,
               fill=(255, 230, 90, 255), stroke_width=2 * SS, stroke_fill=(90, 30, 0, 255))
        img.paste(c.resize((cw, ch), Image.LANCZOS), (cw * k, 0))
    return img


def wild_flag(w, h):
    W, H = w * SS, h * SS
    img = Image.new("RGBA", (W, H), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    d.rounded_rectangle((0, 0, W - 1, H - 1), radius=4 * SS, fill=(200, 30, 30, 255), outline=(250, 204, 60, 255),
                        width=SS)
    text_centre(d, W / 2, H / 2, "财神", int(H * .7), (250, 220, 90, 255))
    return img.resize((w, h), Image.LANCZOS)


def pictures():
    out = {}
    out["CARD_USER_BOTTOM"] = strip(38, 56, 0)
    out["CARD_USER_BOTTOM_GRAYED"] = strip(38, 56, 0, grey=True)
    out["USER_BOTTOM_SHADOW"] = shadow(38, 56)
    out["CARD_USER_TABLE_BOTTOM"] = strip(32, 46, 0)
    out["USER_TABLE_BOTTOM_SHADOW"] = shadow(32, 46)
    out["CARD_USER_TABLE_LEFT"] = strip(44, 36, -90)
    out["USER_TABLE_LEFT_SHADOW"] = shadow(44, 36)
    out["CARD_USER_TABLE_RIGHT"] = strip(44, 36, 90)
    out["USER_TABLE_RIGHT_SHADOW"] = shadow(44, 36)
    out["CARD_TABLE_TOP"] = strip(25, 36, 180)
    out["TABLE_TOP_SHADOW"] = shadow(25, 36)
    out["CARD_TABLE_BOTTOM"] = strip(25, 36, 0)
    out["TABLE_BOTTOM_SHADOW"] = shadow(25, 36)
    out["CARD_TABLE_LEFT"] = strip(33, 28, -90)
    out["TABLE_LEFT_SHADOW"] = shadow(33, 28)
    out["CARD_TABLE_RIGHT"] = strip(33, 28, 90)
    out["TABLE_RIGHT_SHADOW"] = shadow(33, 28)
    out["CARD_USER_TOP"] = back(24, 36, 0)
    out["USER_TOP_SHADOW"] = shadow(24, 36)
    out["CARD_USER_LEFT"] = back(18, 40, 1)
    out["USER_LEFT_SHADOW"] = shadow(18, 40)
    out["CARD_USER_RIGHT"] = back(18, 40, 3)
    out["USER_RIGHT_SHADOW"] = shadow(18, 40)
    out["CARD_HEAP_SINGLE_HB"] = heap(29, 41, False)
    out["CARD_HEAP_DOUBLE_HB"] = heap(29, 41, True)
    out["CARD_HEAP_SINGLE_V"] = heap(37, 33, False)
    out["CARD_HEAP_DOUBLE_V"] = heap(37, 33, True)
    out["HEAP_SINGLE_HB_SHADOW"] = shadow(29, 41)
    out["HEAP_DOUBLE_HB_SHADOW"] = shadow(29, 51)
    out["HEAP_SINGLE_V_SHADOW"] = shadow(37, 33)
    out["HEAP_DOUBLE_V_SHADOW"] = shadow(37, 43)
    out["MAGIC_BACK"] = wild_mark(38, 56)
    out["DIRECTION_OPERATE"] = arrows(24)
    out["BAIDA_FLAG"] = wild_flag(48, 22)
    out["CARD_NUM"] = digits(12, 18)
    return out


def main():
    folder = sys.argv[1]
    os.makedirs(folder, exist_ok=True)
    for name, img in pictures().items():
        img.save(os.path.join(folder, name + ".png"))


if __name__ == "__main__":
    main()
