#!/usr/bin/env python3
"""Draws Courier's pictures and the emoticon files of the program folder.

Usage: make_courier_art.py RESOURCE_FOLDER FACE_FOLDER [CHATTIPS_FOLDER]

RESOURCE_FOLDER receives the pictures compiled into Courier.dll: the level
icon strip "ONLINE_LEVEL", the three hint box frame pieces and the two hint
box button strips. FACE_FOLDER receives the 121 emoticons 0.gif to 120.gif
(24 x 24): expressions first, then badges. Every picture is drawn here;
nothing is taken from elsewhere. The emoticons' top-left pixel is their
colour key, so it is a colour no drawing uses. CHATTIPS_FOLDER receives the
chat line head pictures SYSTEM_HEAD.gif, BUGLE_HEAD.gif, MANAGER_HEAD.gif,
MEMBER_HEAD.gif and USER_HEAD.gif (16 x 16).
"""
import os
import sys

from PIL import Image, ImageDraw

HERE = os.path.dirname(os.path.abspath(__file__))
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(HERE, "..", "..", "..", "controls", "res"))
from make_skin_art import KEY, lerp, rounded_body, vgrad  # noqa: E402  the skin's shapes
from make_skin_art import CAPTION_BOTTOM as SKIN_BOTTOM, CAPTION_RIM as SKIN_RIM, CAPTION_TOP as SKIN_TOP  # noqa: E402

FACE_KEY = (0, 255, 1)


# ---------------------------------------------------------------------------
# Level icons: five 16 x 16 icons side by side (one, four, sixteen and
# sixty-four levels, then the "more" marker), with alpha.

LEVEL_LOOKS = [
    ("star", (250, 200, 40)),
    ("moon", (120, 200, 250)),
    ("sun", (250, 120, 30)),
    ("crown", (220, 40, 60)),
    ("plus", (90, 160, 60)),
]


def star_points(cx, cy, r_out, r_in, n=5):
    import math
    pts = []
    for k in range(n * 2):
        r = r_out if k % 2 == 0 else r_in
        a = -math.pi / 2 + k * math.pi / n
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def level_icon(kind, colour):
    img = Image.new("RGBA", (16, 16), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    rim = lerp(colour, (0, 0, 0), 0.45) + (255,)
    fill = colour + (255,)
    if kind == "star":
        d.polygon(star_points(7.5, 8, 7.5, 3.2), fill=fill, outline=rim)
    elif kind == "moon":
        d.ellipse((1, 1, 14, 14), fill=fill, outline=rim)
        d.ellipse((5, -1, 17, 11), fill=(0, 0, 0, 0))
    elif kind == "sun":
        for k in range(8):
            import math
            a = k * math.pi / 4
            d.line((7.5 + 4 * math.cos(a), 7.5 + 4 * math.sin(a),
                    7.5 + 7.5 * math.cos(a), 7.5 + 7.5 * math.sin(a)), fill=rim, width=2)
        d.ellipse((3, 3, 12, 12), fill=fill, outline=rim)
    elif kind == "crown":
        d.polygon([(1, 13), (1, 4), (5, 8), (8, 2), (11, 8), (14, 4), (14, 13)], fill=fill, outline=rim)
        d.rectangle((1, 12, 14, 14), fill=(250, 210, 60, 255), outline=rim)
    else:
        d.rectangle((6, 2, 9, 13), fill=fill)
        d.rectangle((2, 6, 13, 9), fill=fill)
    # The middle pixel stays the icon's own colour: tests read it.
    img.putpixel((7, 8), fill)
    return img


def level_strip():
    strip = Image.new("RGBA", (80, 16), (0, 0, 0, 0))
    for k, (kind, colour) in enumerate(LEVEL_LOOKS):
        strip.paste(level_icon(kind, colour), (16 * k, 0))
    return strip


# ---------------------------------------------------------------------------
# Hint box: left, middle and right frame pieces (as tall as the tallest box;
# a box shows their top part), the answer button strip (five frames of 61 x 22)
# and the close button strip (five frames of 20 x 20), colour key magenta.

HINT_H = 760
HINT_PLATE = (28, 56)


def hint_piece(w, part):
    img = Image.new("RGBA", (w, HINT_H), (0, 0, 0, 0))
    body = vgrad(w, HINT_H, (64, 78, 98), (24, 30, 42)).convert("RGBA")
    # A blue band over a light plate (y 28 to 55) that carries the dark
    # caption (drawn at y 35 to 49) and the close button (y 28).
    cap = vgrad(w, 28, SKIN_TOP, SKIN_BOTTOM).convert("RGBA")
    body.paste(cap, (0, 0))
    body.paste(vgrad(w, HINT_PLATE[1] - HINT_PLATE[0], (246, 249, 253), (214, 226, 240)).convert("RGBA"),
               (0, HINT_PLATE[0]))
    img.paste(body, (0, 0))
    d = ImageDraw.Draw(img)
    d.line((0, HINT_PLATE[0] - 1, w - 1, HINT_PLATE[0] - 1), fill=SKIN_RIM + (255,))
    d.line((0, HINT_PLATE[1] - 1, w - 1, HINT_PLATE[1] - 1), fill=(120, 146, 180, 255))
    if part == "L":
        d.line((0, 0, 0, HINT_H - 1), fill=SKIN_RIM + (255,))
        # The emblem in the band, as on the lobby's other title bands.
        d.rounded_rectangle((6, 5, 23, 22), radius=3, fill=(245, 248, 252, 255), outline=(20, 70, 140, 255))
        d.polygon([(14, 7), (21, 14), (14, 21), (7, 14)], fill=(214, 48, 40, 255))
        # The hint sign: a round yellow badge with an exclamation mark.
        d.ellipse((30, 70, 86, 126), fill=(250, 204, 60, 255), outline=(150, 100, 10, 255), width=2)
        d.rectangle((55, 80, 61, 106), fill=(90, 60, 10, 255))
        d.rectangle((55, 110, 61, 116), fill=(90, 60, 10, 255))
    elif part == "R":
        d.line((w - 1, 0, w - 1, HINT_H - 1), fill=SKIN_RIM + (255,))
    d.line((0, 0, w - 1, 0), fill=(160, 205, 246, 255))
    return img


def answer_strip():
    looks = [((250, 252, 255), (200, 216, 236), (60, 84, 110)),
             ((190, 206, 228), (226, 236, 248), (40, 60, 90)),
             ((255, 243, 206), (246, 204, 128), (176, 120, 40)),
             ((255, 255, 255), (186, 220, 252), (76, 147, 223)),
             ((236, 236, 236), (214, 214, 214), (160, 160, 160))]
    img = Image.new("RGB", (61 * 5, 22), KEY)
    for k, (top, bottom, border) in enumerate(looks):
        img.paste(rounded_body(61, 22, top, bottom, border, 4), (61 * k, 0))
    return img


def close_strip():
    # Normal, pressed, selected, hover, disabled.
    looks = [((236, 120, 104), (192, 52, 40)), ((168, 40, 30), (132, 26, 20)),
             ((236, 120, 104), (192, 52, 40)), ((252, 150, 128), (222, 76, 58)),
             ((196, 196, 196), (164, 164, 164))]
    img = Image.new("RGB", (100, 20), KEY)
    for k, (top, bottom) in enumerate(looks):
        img.paste(rounded_body(18, 18, top, bottom, (90, 20, 16), 4), (20 * k + 1, 1))
        d = ImageDraw.Draw(img)
        cx, cy = 20 * k + 10, 10
        for o in (0, 1):
            d.line((cx - 4 + o, cy - 4, cx + 4 + o, cy + 4), fill=(255, 255, 255))
            d.line((cx - 4 + o, cy + 4, cx + 4 + o, cy - 4), fill=(255, 255, 255))
    return img


# ---------------------------------------------------------------------------
# Emoticons: 24 x 24. Faces combine eyes, mouth and an extra; badges are
# small pictures of things.

FACE_YELLOW = (255, 214, 64)
FACE_RIM = (190, 120, 20)
INK = (60, 36, 10)


def face_base(d, colour=FACE_YELLOW):
    d.ellipse((1, 1, 22, 22), fill=colour, outline=FACE_RIM)


def eyes(d, kind):
    if kind == "dots":
        d.ellipse((6, 7, 9, 10), fill=INK)
        d.ellipse((14, 7, 17, 10), fill=INK)
    elif kind == "happy":
        d.arc((5, 7, 10, 12), 200, 340, fill=INK, width=2)
        d.arc((13, 7, 18, 12), 200, 340, fill=INK, width=2)
    elif kind == "wink":
        d.ellipse((6, 7, 9, 10), fill=INK)
        d.line((13, 9, 18, 9), fill=INK, width=2)
    elif kind == "closed":
        d.line((5, 9, 10, 9), fill=INK, width=2)
        d.line((13, 9, 18, 9), fill=INK, width=2)
    elif kind == "wide":
        d.ellipse((5, 5, 10, 11), fill=(255, 255, 255), outline=INK)
        d.ellipse((13, 5, 18, 11), fill=(255, 255, 255), outline=INK)
        d.point((8, 8), fill=INK)
        d.point((15, 8), fill=INK)
    elif kind == "angry":
        d.line((5, 5, 10, 8), fill=INK, width=2)
        d.line((13, 8, 18, 5), fill=INK, width=2)
        d.ellipse((7, 8, 9, 10), fill=INK)
        d.ellipse((14, 8, 16, 10), fill=INK)
    elif kind == "hearts":
        for x0 in (5, 13):
            d.polygon([(x0, 8), (x0 + 1, 6), (x0 + 3, 7), (x0 + 5, 6), (x0 + 6, 8), (x0 + 3, 12)],
                      fill=(230, 30, 60))
    elif kind == "shades":
        d.rectangle((4, 7, 11, 11), fill=(20, 20, 30))
        d.rectangle((12, 7, 19, 11), fill=(20, 20, 30))
        d.line((4, 7, 19, 7), fill=(20, 20, 30), width=2)
    elif kind == "spiral":
        d.ellipse((5, 6, 10, 11), outline=INK)
        d.ellipse((13, 6, 18, 11), outline=INK)
        d.point((8, 9), fill=INK)
        d.point((15, 8), fill=INK)
    elif kind == "sad":
        d.line((5, 7, 9, 5), fill=INK)
        d.line((14, 5, 18, 7), fill=INK)
        d.ellipse((6, 8, 9, 11), fill=INK)
        d.ellipse((14, 8, 17, 11), fill=INK)
    elif kind == "money":
        for x0 in (5, 13):
            d.text((x0, 4), "$", fill=(20, 120, 40))


def mouth(d, kind):
    if kind == "smile":
        d.arc((6, 9, 17, 19), 20, 160, fill=INK, width=2)
    elif kind == "grin":
        d.chord((5, 10, 18, 20), 0, 180, fill=(255, 255, 255), outline=INK)
        d.line((5, 15, 18, 15), fill=INK)
    elif kind == "sad":
        d.arc((7, 14, 16, 22), 200, 340, fill=INK, width=2)
    elif kind == "flat":
        d.line((8, 16, 15, 16), fill=INK, width=2)
    elif kind == "open":
        d.ellipse((9, 13, 14, 19), fill=(120, 20, 20), outline=INK)
    elif kind == "tongue":
        d.arc((6, 9, 17, 18), 20, 160, fill=INK, width=2)
        d.chord((10, 14, 15, 21), 0, 180, fill=(240, 90, 110))
    elif kind == "wave":
        d.line([(6, 16), (8, 14), (10, 16), (12, 14), (14, 16), (16, 14), (18, 16)], fill=INK)
    elif kind == "kiss":
        d.ellipse((10, 14, 14, 18), outline=(200, 30, 60), width=2)
    elif kind == "teeth":
        d.rectangle((7, 14, 16, 18), fill=(255, 255, 255), outline=INK)
        for x in (9, 11, 13):
            d.line((x, 14, x, 18), fill=INK)
    elif kind == "smirk":
        d.line((8, 17, 16, 14), fill=INK, width=2)


def extra(d, kind):
    if kind == "tear":
        d.polygon([(6, 11), (4, 15), (6, 17), (8, 15)], fill=(60, 150, 250))
    elif kind == "blush":
        d.ellipse((3, 12, 7, 15), fill=(250, 140, 120))
        d.ellipse((16, 12, 20, 15), fill=(250, 140, 120))
    elif kind == "sweat":
        d.polygon([(19, 2), (17, 6), (19, 8), (21, 6)], fill=(80, 170, 250))
    elif kind == "zzz":
        d.text((15, 0), "z", fill=(40, 60, 160))
    elif kind == "vein":
        d.line((16, 2, 20, 6), fill=(220, 30, 30), width=2)
        d.line((20, 2, 16, 6), fill=(220, 30, 30), width=2)
    elif kind == "question":
        d.text((17, 0), "?", fill=(30, 60, 200))
    elif kind == "bang":
        d.text((18, 0), "!", fill=(220, 30, 30))
    elif kind == "heart":
        d.polygon([(17, 3), (18, 1), (20, 2), (22, 1), (23, 3), (20, 7)], fill=(230, 30, 60))


EYES = ["dots", "happy", "wink", "closed", "wide", "angry", "hearts", "shades", "spiral", "sad", "money"]
MOUTHS = ["smile", "grin", "sad", "flat", "open", "tongue", "wave", "kiss", "teeth", "smirk"]
EXTRAS = [None, "tear", "blush", "sweat", "zzz", "vein", "question", "bang", "heart"]
FACE_COLOURS = [FACE_YELLOW, (255, 170, 120), (180, 230, 120), (250, 120, 110)]


def faces():
    """Distinct (eyes, mouth, extra, colour) expressions, most telling first."""
    picks = [
        ("dots", "smile", None), ("happy", "grin", None), ("wink", "tongue", None),
        ("dots", "sad", "tear"), ("angry", "teeth", "vein"), ("wide", "open", None),
        ("hearts", "smile", None), ("shades", "smirk", None), ("closed", "flat", "zzz"),
        ("spiral", "wave", None), ("dots", "flat", "sweat"), ("sad", "sad", None),
        ("happy", "smile", "blush"), ("dots", "kiss", "heart"), ("wide", "flat", "question"),
        ("wide", "open", "bang"), ("money", "grin", None), ("closed", "sad", "tear"),
        ("angry", "flat", None), ("wink", "smile", None),
    ]
    seen = set(picks)
    out = [(e, m, x, FACE_YELLOW) for e, m, x in picks]
    for x in EXTRAS:
        for e in EYES:
            for m in MOUTHS:
                if len(out) >= 80:
                    return out
                if (e, m, x) in seen:
                    continue
                seen.add((e, m, x))
                colour = FACE_COLOURS[(EYES.index(e) + MOUTHS.index(m)) % len(FACE_COLOURS)]
                out.append((e, m, x, colour))
    return out


def draw_face(e, m, x, colour):
    img = Image.new("RGB", (24, 24), FACE_KEY)
    d = ImageDraw.Draw(img)
    face_base(d, colour)
    eyes(d, e)
    mouth(d, m)
    if x:
        extra(d, x)
    return img


def badge(kind, colour):
    img = Image.new("RGB", (24, 24), FACE_KEY)
    d = ImageDraw.Draw(img)
    dark = lerp(colour, (0, 0, 0), 0.5)
    if kind == "heart":
        d.polygon([(12, 21), (2, 10), (3, 4), (8, 2), (12, 6), (16, 2), (21, 4), (22, 10)], fill=colour, outline=dark)
    elif kind == "broken":
        d.polygon([(12, 21), (2, 10), (3, 4), (8, 2), (11, 6), (9, 11), (12, 15)], fill=colour, outline=dark)
        d.polygon([(13, 20), (14, 15), (11, 11), (13, 6), (16, 2), (21, 4), (22, 10)], fill=colour, outline=dark)
    elif kind == "star":
        d.polygon(star_points(12, 12.5, 11, 4.5), fill=colour, outline=dark)
    elif kind == "sun":
        d.ellipse((6, 6, 17, 17), fill=colour, outline=dark)
        for k in range(8):
            import math
            a = k * math.pi / 4
            d.line((12 + 7 * math.cos(a), 12 + 7 * math.sin(a), 12 + 11 * math.cos(a), 12 + 11 * math.sin(a)),
                   fill=dark, width=2)
    elif kind == "moon":
        d.ellipse((3, 2, 21, 20), fill=colour, outline=dark)
        d.ellipse((9, 0, 25, 16), fill=FACE_KEY)
    elif kind == "flower":
        for cx, cy in ((12, 5), (18, 10), (16, 17), (8, 17), (6, 10)):
            d.ellipse((cx - 4, cy - 4, cx + 4, cy + 4), fill=colour, outline=dark)
        d.ellipse((9, 8, 15, 14), fill=(250, 220, 40))
    elif kind == "rose":
        d.line((12, 12, 12, 23), fill=(40, 140, 40), width=2)
        d.polygon([(12, 17), (17, 14), (15, 19)], fill=(40, 140, 40))
        d.ellipse((6, 2, 18, 13), fill=colour, outline=dark)
        d.arc((9, 4, 15, 11), 0, 270, fill=dark)
    elif kind == "cake":
        d.rectangle((4, 11, 19, 21), fill=colour, outline=dark)
        d.line((4, 15, 19, 15), fill=(255, 255, 255), width=2)
        d.line((12, 4, 12, 10), fill=(250, 250, 250), width=2)
        d.ellipse((10, 1, 14, 5), fill=(250, 160, 30))
    elif kind == "gift":
        d.rectangle((3, 8, 20, 21), fill=colour, outline=dark)
        d.rectangle((10, 8, 13, 21), fill=(250, 220, 60))
        d.line((3, 12, 20, 12), fill=(250, 220, 60), width=2)
        d.ellipse((6, 3, 12, 9), outline=(250, 220, 60), width=2)
        d.ellipse((12, 3, 18, 9), outline=(250, 220, 60), width=2)
    elif kind == "cup":
        d.rectangle((4, 8, 16, 20), fill=colour, outline=dark)
        d.arc((13, 10, 21, 17), 270, 90, fill=dark, width=2)
        d.line((7, 2, 8, 6), fill=(160, 160, 160))
        d.line((12, 2, 11, 6), fill=(160, 160, 160))
    elif kind == "thumb":
        d.rectangle((3, 11, 7, 21), fill=dark)
        d.polygon([(8, 11), (12, 3), (14, 4), (13, 10), (20, 10), (20, 21), (8, 21)], fill=colour, outline=dark)
    elif kind == "down":
        d.rectangle((3, 2, 7, 12), fill=dark)
        d.polygon([(8, 12), (12, 20), (14, 19), (13, 13), (20, 13), (20, 2), (8, 2)], fill=colour, outline=dark)
    elif kind == "ok":
        d.ellipse((2, 2, 21, 21), fill=colour, outline=dark)
        d.line([(6, 12), (10, 16), (18, 7)], fill=(255, 255, 255), width=3)
    elif kind == "no":
        d.ellipse((2, 2, 21, 21), fill=colour, outline=dark)
        d.line((7, 7, 16, 16), fill=(255, 255, 255), width=3)
        d.line((16, 7, 7, 16), fill=(255, 255, 255), width=3)
    elif kind == "bomb":
        d.ellipse((3, 7, 18, 22), fill=colour, outline=dark)
        d.line((14, 8, 18, 3), fill=(120, 90, 40), width=2)
        d.ellipse((17, 0, 22, 5), fill=(250, 160, 30))
    elif kind == "diamond":
        d.polygon([(12, 2), (21, 11), (12, 22), (3, 11)], fill=colour, outline=dark)
        d.line((3, 11, 21, 11), fill=(255, 255, 255))
    elif kind == "coin":
        d.ellipse((2, 2, 21, 21), fill=colour, outline=dark, width=2)
        d.text((9, 6), "$", fill=dark)
    elif kind == "note":
        d.line((15, 3, 15, 17), fill=colour, width=2)
        d.line((15, 3, 20, 6), fill=colour, width=2)
        d.ellipse((8, 14, 15, 20), fill=colour)
    elif kind == "bolt":
        d.polygon([(14, 1), (5, 13), (11, 13), (8, 23), (19, 9), (13, 9)], fill=colour, outline=dark)
    elif kind == "drop":
        d.polygon([(12, 2), (5, 14), (12, 22), (19, 14)], fill=colour, outline=dark)
        d.ellipse((5, 9, 19, 22), fill=colour)
    elif kind == "clover":
        for cx, cy in ((12, 6), (18, 12), (12, 17), (6, 12)):
            d.ellipse((cx - 4, cy - 4, cx + 4, cy + 4), fill=colour, outline=dark)
        d.line((12, 12, 16, 23), fill=dark, width=2)
    elif kind == "trophy":
        d.chord((5, -4, 19, 14), 0, 180, fill=colour, outline=dark)
        d.rectangle((10, 13, 14, 17), fill=colour)
        d.rectangle((6, 18, 18, 21), fill=dark)
    elif kind == "medal":
        d.polygon([(7, 1), (11, 10), (13, 10), (17, 1)], fill=(40, 90, 200))
        d.ellipse((5, 9, 19, 23), fill=colour, outline=dark)
        d.polygon(star_points(12, 16.5, 5, 2), fill=dark)
    elif kind == "ball":
        d.ellipse((2, 2, 21, 21), fill=colour, outline=dark)
        d.line((2, 12, 21, 12), fill=dark)
        d.arc((7, 2, 17, 21), 90, 270, fill=dark)
    elif kind == "card":
        d.rounded_rectangle((5, 2, 18, 21), radius=2, fill=(255, 255, 255), outline=dark)
        d.polygon([(11.5, 6), (15, 11), (11.5, 17), (8, 11)], fill=colour)
    elif kind == "tile":
        d.rounded_rectangle((5, 2, 18, 21), radius=2, fill=(244, 238, 214), outline=dark)
        d.ellipse((8, 5, 15, 12), outline=colour, width=2)
        d.ellipse((8, 12, 15, 19), outline=colour, width=2)
    elif kind == "dice":
        d.rounded_rectangle((3, 3, 20, 20), radius=3, fill=(255, 255, 255), outline=dark)
        for cx, cy in ((7, 7), (12, 12), (16, 16)):
            d.ellipse((cx - 2, cy - 2, cx + 2, cy + 2), fill=colour)
    elif kind == "pig":
        d.ellipse((2, 3, 21, 21), fill=colour, outline=dark)
        d.ellipse((8, 11, 16, 17), fill=lerp(colour, (255, 255, 255), 0.4), outline=dark)
        d.point((10, 14), fill=dark)
        d.point((14, 14), fill=dark)
        d.ellipse((6, 7, 8, 9), fill=dark)
        d.ellipse((15, 7, 17, 9), fill=dark)
    elif kind == "cat":
        d.polygon([(3, 3), (8, 8), (4, 10)], fill=colour)
        d.polygon([(20, 3), (15, 8), (19, 10)], fill=colour)
        d.ellipse((3, 5, 20, 21), fill=colour, outline=dark)
        d.ellipse((7, 10, 9, 12), fill=dark)
        d.ellipse((14, 10, 16, 12), fill=dark)
        d.line((11, 15, 12, 16), fill=dark)
    elif kind == "skull":
        d.ellipse((3, 2, 20, 17), fill=colour, outline=dark)
        d.rectangle((7, 15, 16, 21), fill=colour, outline=dark)
        d.ellipse((6, 7, 10, 11), fill=dark)
        d.ellipse((13, 7, 17, 11), fill=dark)
    elif kind == "ghost":
        d.chord((4, 2, 19, 17), 180, 360, fill=colour)
        d.polygon([(4, 9), (4, 22), (8, 19), (12, 22), (15, 19), (19, 22), (19, 9)], fill=colour)
        d.ellipse((7, 7, 10, 11), fill=dark)
        d.ellipse((13, 7, 16, 11), fill=dark)
    return img


BADGES = [
    ("heart", (230, 30, 60)), ("broken", (200, 40, 60)), ("rose", (220, 30, 50)), ("flower", (250, 140, 200)),
    ("star", (250, 200, 30)), ("sun", (250, 170, 20)), ("moon", (250, 230, 110)), ("cake", (240, 180, 200)),
    ("gift", (200, 40, 50)), ("cup", (150, 90, 50)), ("thumb", (250, 200, 140)), ("down", (250, 200, 140)),
    ("ok", (40, 160, 60)), ("no", (210, 40, 40)), ("bomb", (50, 50, 60)), ("diamond", (90, 200, 250)),
    ("coin", (250, 200, 30)), ("note", (60, 60, 200)), ("bolt", (250, 210, 0)), ("drop", (60, 150, 250)),
    ("clover", (40, 160, 60)), ("trophy", (240, 190, 30)), ("medal", (250, 200, 40)), ("ball", (250, 140, 40)),
    ("card", (210, 30, 40)), ("tile", (30, 120, 60)), ("dice", (200, 30, 40)), ("pig", (250, 170, 190)),
    ("cat", (240, 170, 80)), ("skull", (235, 235, 225)), ("ghost", (240, 240, 250)),
]
BADGE_COLOURS = [None, (120, 90, 220), (40, 170, 170), (240, 120, 40)]


def emoticons():
    pics = [draw_face(*f) for f in faces()]
    k = 0
    while len(pics) < 121:
        kind, colour = BADGES[k % len(BADGES)]
        alt = BADGE_COLOURS[k // len(BADGES)]
        pics.append(badge(kind, alt or colour))
        k += 1
    return pics


def save_gif(img, path):
    # Exact colours (few per picture), so the key pixel keeps its value.
    img.convert("RGB").quantize(colors=64, method=Image.Quantize.MAXCOVERAGE, dither=Image.Dither.NONE).save(path, "GIF")


# ---------------------------------------------------------------------------
# Chat line heads: 16 x 16 badges before a line, colour key FACE_KEY at the
# top-left pixel: a blue "i" (system), a loudspeaker, a crown (manager), a
# diamond (member) and a person (ordinary user).

def chat_head(kind):
    img = Image.new("RGB", (16, 16), FACE_KEY)
    d = ImageDraw.Draw(img)
    if kind == "SYSTEM":
        d.ellipse((1, 1, 14, 14), fill=(40, 110, 220), outline=(20, 60, 140))
        d.rectangle((7, 7, 8, 12), fill=(255, 255, 255))
        d.rectangle((7, 3, 8, 5), fill=(255, 255, 255))
    elif kind == "BUGLE":
        d.polygon([(1, 6), (5, 6), (12, 1), (12, 14), (5, 9), (1, 9)], fill=(240, 150, 30), outline=(140, 70, 10))
        d.line((5, 9, 7, 14), fill=(140, 70, 10), width=2)
        d.arc((11, 4, 15, 11), 300, 60, fill=(140, 70, 10))
    elif kind == "MANAGER":
        d.polygon([(1, 13), (1, 4), (5, 8), (8, 2), (11, 8), (14, 4), (14, 13)], fill=(230, 40, 50),
                  outline=(120, 10, 20))
        d.rectangle((1, 12, 14, 14), fill=(250, 210, 60), outline=(120, 10, 20))
    elif kind == "MEMBER":
        d.polygon([(4, 2), (11, 2), (15, 6), (7.5, 15), (0, 6)], fill=(250, 190, 30), outline=(150, 100, 10))
        d.line((0, 6, 15, 6), fill=(255, 240, 170))
    else:
        d.ellipse((4, 1, 11, 8), fill=(90, 160, 90), outline=(30, 80, 30))
        d.chord((1, 8, 14, 22), 180, 360, fill=(90, 160, 90), outline=(30, 80, 30))
    return img


CHAT_HEADS = ["SYSTEM", "BUGLE", "MANAGER", "MEMBER", "USER"]


def main():
    if len(sys.argv) not in (3, 4):
        raise SystemExit("usage: make_courier_art.py RESOURCE_FOLDER FACE_FOLDER [CHATTIPS_FOLDER]")
    res, face = sys.argv[1], sys.argv[2]
    if len(sys.argv) == 4:
        os.makedirs(sys.argv[3], exist_ok=True)
        for kind in CHAT_HEADS:
            save_gif(chat_head(kind), os.path.join(sys.argv[3], "%s_HEAD.gif" % kind))
    os.makedirs(res, exist_ok=True)
    os.makedirs(face, exist_ok=True)

    level_strip().save(os.path.join(res, "online_level.png"), "PNG")
    for part, w in (("L", 120), ("M", 20), ("R", 40)):
        hint_piece(w, part).save(os.path.join(res, "hint_frame_%s.png" % part.lower()), "PNG")
    answer_strip().save(os.path.join(res, "courier_3004.bmp"), "BMP")
    close_strip().save(os.path.join(res, "courier_3012.bmp"), "BMP")

    pics = emoticons()
    if len(pics) != 121 or any(p.size != (24, 24) for p in pics):
        raise SystemExit("emoticons: wrong count or size")
    for i, p in enumerate(pics):
        save_gif(p, os.path.join(face, "%d.gif" % i))


if __name__ == "__main__":
    main()
