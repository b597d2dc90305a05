#!/usr/bin/env python3
"""Draws the user lists' status strip of TableCore.dll.

Usage: make_userlist_art.py OUTPUT_FOLDER

USER_STATUS.png: 11 icons of 16 x 16 side by side (per-pixel alpha):
  0 free, 1 seated, 2 ready, 3 watching, 4 playing, 5 offline,
  6 member, 7 to 9 managers of order 1 to 3, 10 special rights and match
  rooms. Drawn here in the skin's colours; nothing comes from elsewhere.
"""
import os
import sys

from PIL import Image, ImageDraw

HERE = os.path.dirname(os.path.abspath(__file__))
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(HERE, "..", "..", "controls", "res"))
import make_skin_art as skin  # noqa: E402  the skin's colours

CELL = 16
COUNT = 11
RIM = skin.INSIDE_BORDER + (255,)
WHITE = (255, 255, 255, 255)


def disc(d, fill, rim=RIM):
    d.ellipse((1, 1, 14, 14), fill=fill + (255,), outline=rim)


def free(d):
    disc(d, (70, 180, 80))


def seated(d):
    disc(d, (60, 130, 210))
    d.rectangle((5, 4, 7, 11), fill=WHITE)      # chair back
    d.rectangle((5, 9, 11, 11), fill=WHITE)     # seat


def ready(d):
    disc(d, (60, 160, 90))
    d.line((4, 8, 7, 11), fill=WHITE, width=2)
    d.line((7, 11, 12, 4), fill=WHITE, width=2)


def watching(d):
    d.ellipse((1, 4, 14, 11), fill=WHITE, outline=RIM)
    d.ellipse((5, 4, 10, 11), fill=(40, 90, 160, 255))
    d.point((7, 6), fill=WHITE)


def playing(d):
    d.rounded_rectangle((2, 2, 10, 13), radius=2, fill=WHITE, outline=RIM)
    d.rounded_rectangle((5, 1, 13, 12), radius=2, fill=(250, 246, 236, 255), outline=RIM)
    d.polygon([(9, 4), (11, 7), (9, 10), (7, 7)], fill=(214, 48, 40, 255))


def offline(d):
    disc(d, (150, 150, 150), (110, 110, 110, 255))
    d.line((5, 5, 10, 10), fill=WHITE, width=2)
    d.line((10, 5, 5, 10), fill=WHITE, width=2)


def star(d, fill):
    pts = [(8, 1), (10, 6), (15, 6), (11, 9), (13, 14), (8, 11), (3, 14), (5, 9), (1, 6), (6, 6)]
    d.polygon(pts, fill=fill + (255,), outline=(120, 80, 10, 255))


def shield(d, fill):
    d.polygon([(2, 2), (13, 2), (13, 8), (8, 14), (2, 8)], fill=fill + (255,), outline=RIM)
    d.line((5, 6, 10, 6), fill=WHITE)


def crown(d):
    d.polygon([(1, 12), (1, 4), (5, 8), (8, 2), (11, 8), (14, 4), (14, 12)], fill=(250, 204, 60, 255),
              outline=(170, 120, 20, 255))


DRAW = [free, seated, ready, watching, playing, offline,
        lambda d: star(d, (250, 204, 60)),
        lambda d: shield(d, (214, 48, 40)),
        lambda d: shield(d, (40, 110, 210)),
        lambda d: shield(d, (206, 107, 0)),
        crown]


def status_strip():
    img = Image.new("RGBA", (CELL * COUNT, CELL), (0, 0, 0, 0))
    for i, draw in enumerate(DRAW):
        cell = Image.new("RGBA", (CELL, CELL), (0, 0, 0, 0))
        draw(ImageDraw.Draw(cell))
        img.paste(cell, (CELL * i, 0))
    return img


def main():
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    status_strip().save(os.path.join(out, "USER_STATUS.png"))


if __name__ == "__main__":
    main()
