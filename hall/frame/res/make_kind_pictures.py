#!/usr/bin/env python3
"""Draws the games' kind pictures into their folders of the program folder.

Usage: make_kind_pictures.py PROGRAM_FOLDER

For every game of GAMES writes PROGRAM_FOLDER/<folder>/GameKindItem.png (the
kind column's item, five frames of 140 x 40 side by side) and
GameKindTitle.png (the header over its game list, 570 x 71). The plaza takes
them from the folder named after the game's program; a kind without them
shows HallRes's default pictures, whose drawing (plaza_art.py) these share.
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.join(HERE, "..", "..", "..")
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(ROOT, "controls", "res"))
sys.path.insert(0, os.path.join(ROOT, "components", "hallres", "res"))
import plaza_art as art  # noqa: E402  the default kind pictures and the font

WHITE = art.WHITE
RED = (204, 36, 30)
GREEN = (20, 130, 60)
INK = (30, 30, 40)
TILE_FACE = (250, 248, 236)
TILE_BACK = (36, 140, 80)
TILE_RIM = (60, 80, 60)
CARD_RIM = (80, 80, 100)

ITEM_SIZE = (140, 40, 5)
TITLE_SIZE = (570, 71, 1)


# ---- marks: each drawn into a box (left, top, right, bottom) ----

def tile(d, box, face, colour, size):
    """A standing tile with its green back showing below and right."""
    l, t, r, b = box
    d.rounded_rectangle((l + 2, t + 2, r + 2, b + 2), radius=3, fill=TILE_BACK, outline=(20, 80, 40))
    d.rounded_rectangle(box, radius=3, fill=TILE_FACE, outline=TILE_RIM)
    art.text_centred(d, (l, t, r + 1, b + 1), face, size, colour)


def heart(d, cx, cy, s, fill):
    r = s // 2
    d.ellipse((cx - s, cy - r, cx, cy + r), fill=fill)
    d.ellipse((cx, cy - r, cx + s, cy + r), fill=fill)
    d.polygon([(cx - s, cy + 1), (cx + s, cy + 1), (cx, cy + s + r)], fill=fill)


def spade(d, cx, cy, s, fill):
    r = s // 2
    d.polygon([(cx, cy - s - r), (cx - s, cy - 1), (cx + s, cy - 1)], fill=fill)
    d.ellipse((cx - s, cy - r, cx, cy + r), fill=fill)
    d.ellipse((cx, cy - r, cx + s, cy + r), fill=fill)
    d.polygon([(cx, cy), (cx - r - 1, cy + s + 1), (cx + r + 1, cy + s + 1)], fill=fill)


def card(d, box, rank, suit, colour, size):
    """A card with its rank in the top left corner and its suit below."""
    l, t, r, b = box
    d.rounded_rectangle(box, radius=3, fill=WHITE, outline=CARD_RIM)
    art.text_at(d, l + 3, t + 3, rank, size, colour)
    s = max(3, (r - l) // 5)
    suit(d, (l + r) // 2 + 1, (t + b) // 2 + s // 2 + 1, s, colour)


def chip(d, box):
    """A gold betting chip."""
    l, t, r, b = box
    d.ellipse(box, fill=(236, 180, 40), outline=(140, 90, 0))
    m = max(2, (r - l) // 6)
    d.ellipse((l + m, t + m, r - m, b - m), outline=WHITE, width=max(1, m // 2))
    cx, cy = (l + r) // 2, (t + b) // 2
    for dx, dy in ((0, -1), (0, 1), (-1, 0), (1, 0)):
        x, y = cx + dx * (cx - l - 1), cy + dy * (cy - t - 1)
        d.rectangle((x - 1, y - 1, x + 1, y + 1), fill=WHITE)


def ox_head(d, box):
    """An ox's head: horns, ears, the face and the muzzle."""
    l, t, r, b = box
    w, h = r - l, b - t
    horn = (244, 234, 206)
    d.polygon([(l + w * 0.30, t + h * 0.30), (l, t + h * 0.02), (l + w * 0.10, t + h * 0.34)],
              fill=horn, outline=(120, 100, 70))
    d.polygon([(r - w * 0.30, t + h * 0.30), (r, t + h * 0.02), (r - w * 0.10, t + h * 0.34)],
              fill=horn, outline=(120, 100, 70))
    d.ellipse((l, t + h * 0.28, l + w * 0.30, t + h * 0.46), fill=(130, 74, 32))
    d.ellipse((r - w * 0.30, t + h * 0.28, r, t + h * 0.46), fill=(130, 74, 32))
    d.ellipse((l + w * 0.16, t + h * 0.18, r - w * 0.16, b - h * 0.12), fill=(156, 92, 42), outline=(90, 50, 20))
    d.ellipse((l + w * 0.22, t + h * 0.58, r - w * 0.22, b), fill=(226, 176, 130), outline=(90, 50, 20))
    e = max(1, w // 14)
    for x in (l + w * 0.36, r - w * 0.36):
        d.ellipse((x - e, t + h * 0.42 - e, x + e, t + h * 0.42 + e), fill=INK)
        d.ellipse((x - e, t + h * 0.78 - e, x + e, t + h * 0.78 + e), fill=(90, 50, 20))


# ---- the games ----

def tile_item(d, x0, h):
    tile(d, (x0 + 10, 6, x0 + 29, h - 10), "中", RED, 14)


def tile_title(d):
    tile(d, (18, 12, 44, 56), "中", RED, 20)
    tile(d, (46, 12, 72, 56), "发", GREEN, 20)


def bull_item(d, x0, h):
    ox_head(d, (x0 + 8, 7, x0 + 35, h - 7))


def bull_title(d):
    card(d, (44, 5, 68, 45), "K", spade, INK, 11)
    card(d, (56, 11, 80, 51), "Q", heart, RED, 11)
    ox_head(d, (10, 18, 54, 64))


def baccarat_item(d, x0, h):
    card(d, (x0 + 6, 6, x0 + 21, h - 11), "A", spade, INK, 8)
    card(d, (x0 + 18, 9, x0 + 33, h - 8), "9", heart, RED, 8)
    chip(d, (x0 + 25, h - 15, x0 + 37, h - 3))


def baccarat_title(d):
    card(d, (16, 10, 44, 54), "A", spade, INK, 12)
    card(d, (38, 14, 66, 58), "9", heart, RED, 12)
    chip(d, (52, 40, 74, 62))


# folder (the program's name without ".exe"), kind name, item mark, title mark
GAMES = [
    ("TileClient", "四人麻将", tile_item, tile_title),
    ("BullClient", "牛牛", bull_item, bull_title),
    ("Baccarat", "百家乐", baccarat_item, baccarat_title),
]


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    for folder, name, item_mark, title_mark in GAMES:
        path = os.path.join(sys.argv[1], folder)
        os.makedirs(path, exist_ok=True)
        item = art.kind_button(*ITEM_SIZE, True, label=name, icon=item_mark)
        title = art.kind_title(*TITLE_SIZE, True, title=name, icon=title_mark)
        for img, size, file_name in ((item, ITEM_SIZE, "GameKindItem.png"), (title, TITLE_SIZE, "GameKindTitle.png")):
            w, h, frames = size
            if img.size != (w * frames, h):
                sys.exit("make_kind_pictures %s: drawn %s, wanted %s" % (file_name, img.size, (w * frames, h)))
            img.save(os.path.join(path, file_name), "PNG")


if __name__ == "__main__":
    main()
