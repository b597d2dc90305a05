#!/usr/bin/env python3
"""Draws AvatarView's pictures.

Usage: make_avatar_art.py OUTPUT_FOLDER

Writes face_1.png to face_20.png (48 x 48 figures: a head and shoulders
with its own hair, skin, clothes and background), face_frame.png (52 x 52),
offline_frame.png (48 x 48, a grey veil with a moon), sel_face_frame.png
(50 x 50), face_view_back.png (296 x 145, the picker's background) and
face_cursor.cur (32 x 32 pointing hand). Everything is drawn here.
"""
import io
import os
import struct
import sys

from PIL import Image, ImageDraw

BACKS = [(120, 170, 230), (240, 180, 120), (150, 210, 150), (220, 150, 200), (250, 220, 120)]
SKINS = [(255, 220, 185), (235, 190, 150), (200, 150, 110), (150, 105, 75)]
HAIRS = [(40, 30, 20), (120, 70, 30), (230, 190, 90), (200, 60, 30), (90, 90, 100)]
CLOTHES = [(40, 90, 180), (200, 50, 50), (60, 150, 80), (120, 60, 160), (230, 140, 30)]
STYLES = ["short", "long", "bun", "cap", "spiky"]


def figure(i):
    img = Image.new("RGBA", (48, 48), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    back = BACKS[i % 5]
    skin = SKINS[(i // 5) % 4]
    hair = HAIRS[(i * 3) % 5]
    cloth = CLOTHES[(i * 2 + 1) % 5]
    style = STYLES[(i + i // 5) % 5]
    d.rounded_rectangle((0, 0, 47, 47), radius=6, fill=back + (255,))
    # shoulders and body
    d.chord((6, 34, 41, 62), 180, 360, fill=cloth + (255,))
    d.rectangle((20, 30, 27, 36), fill=skin + (255,))
    if style == "long":
        d.rectangle((11, 14, 36, 36), fill=hair + (255,))
    # head
    d.ellipse((12, 8, 35, 33), fill=skin + (255,), outline=(90, 60, 40, 255))
    if style == "short":
        d.chord((11, 6, 36, 24), 180, 360, fill=hair + (255,))
    elif style == "long":
        d.chord((10, 5, 37, 26), 180, 360, fill=hair + (255,))
    elif style == "bun":
        d.chord((11, 6, 36, 24), 180, 360, fill=hair + (255,))
        d.ellipse((18, 0, 29, 10), fill=hair + (255,))
    elif style == "cap":
        d.chord((10, 4, 37, 24), 180, 360, fill=cloth + (255,))
        d.rectangle((22, 13, 42, 16), fill=cloth + (255,))
    else:
        d.polygon([(11, 16), (14, 4), (18, 12), (23, 2), (27, 12), (32, 4), (36, 16)], fill=hair + (255,))
    # face
    d.ellipse((17, 18, 20, 21), fill=(30, 30, 40, 255))
    d.ellipse((27, 18, 30, 21), fill=(30, 30, 40, 255))
    if i % 3 == 0:
        d.arc((18, 20, 29, 29), 20, 160, fill=(150, 40, 40, 255), width=2)
    elif i % 3 == 1:
        d.line((20, 27, 27, 27), fill=(150, 40, 40, 255), width=2)
    else:
        d.ellipse((21, 24, 26, 29), fill=(170, 50, 50, 255))
    if i % 4 == 3:  # glasses
        d.rectangle((15, 16, 22, 22), outline=(20, 20, 20, 255))
        d.rectangle((25, 16, 32, 22), outline=(20, 20, 20, 255))
        d.line((22, 18, 25, 18), fill=(20, 20, 20, 255))
    # The centre pixel keeps the skin colour: tests read it.
    img.putpixel((24, 24), skin + (255,))
    return img


def face_frame():
    img = Image.new("RGBA", (52, 52), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    d.rounded_rectangle((0, 0, 51, 51), radius=7, fill=(255, 255, 255, 255), outline=(120, 140, 165, 255))
    d.rounded_rectangle((1, 1, 50, 50), radius=6, outline=(225, 232, 240, 255))
    return img


def offline_frame():
    img = Image.new("RGBA", (48, 48), (90, 90, 90, 150))
    d = ImageDraw.Draw(img)
    d.ellipse((30, 30, 44, 44), fill=(230, 230, 200, 230))
    d.ellipse((35, 27, 48, 40), fill=(0, 0, 0, 0))
    return img


def sel_frame():
    img = Image.new("RGBA", (50, 50), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    d.rectangle((0, 0, 49, 49), outline=(240, 120, 20, 255), width=2)
    return img


def view_back():
    img = Image.new("RGBA", (296, 145), (0, 0, 0, 255))
    d = ImageDraw.Draw(img)
    for y in range(145):
        t = y / 144.0
        c = tuple(int(a + (b - a) * t) for a, b in zip((214, 226, 240), (170, 190, 214)))
        d.line((0, y, 295, y), fill=c + (255,))
    d.rectangle((0, 0, 295, 144), outline=(70, 100, 140, 255))
    d.rectangle((2, 3, 283, 112), fill=(189, 204, 219, 255), outline=(120, 140, 165, 255))
    return img


def cursor():
    img = Image.new("RGBA", (32, 32), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    d.polygon([(6, 1), (10, 1), (10, 12), (22, 14), (24, 17), (22, 28), (10, 28), (4, 18), (6, 15)],
              fill=(255, 255, 255, 255), outline=(0, 0, 0, 255))
    d.line((14, 14, 14, 20), fill=(0, 0, 0, 255))
    d.line((18, 15, 18, 21), fill=(0, 0, 0, 255))
    buf = io.BytesIO()
    img.save(buf, "ICO", sizes=[(32, 32)], bitmap_format="bmp")
    data = bytearray(buf.getvalue())
    # An icon file becomes a cursor: type 2, the hot spot in planes and bit count.
    struct.pack_into("<H", data, 2, 2)
    struct.pack_into("<HH", data, 6 + 4, 8, 1)
    return bytes(data)


def main():
    if len(sys.argv) != 2:
        raise SystemExit("usage: make_avatar_art.py OUTPUT_FOLDER")
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    looks = set()
    for i in range(20):
        img = figure(i)
        key = img.tobytes()
        if key in looks:
            raise SystemExit("faces: two faces look the same")
        looks.add(key)
        img.save(os.path.join(out, "face_%d.png" % (i + 1)), "PNG")
    face_frame().save(os.path.join(out, "face_frame.png"), "PNG")
    offline_frame().save(os.path.join(out, "offline_frame.png"), "PNG")
    sel_frame().save(os.path.join(out, "sel_face_frame.png"), "PNG")
    view_back().save(os.path.join(out, "face_view_back.png"), "PNG")
    with open(os.path.join(out, "face_cursor.cur"), "wb") as f:
        f.write(cursor())


if __name__ == "__main__":
    main()
