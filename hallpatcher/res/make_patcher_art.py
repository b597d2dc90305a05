#!/usr/bin/env python3
"""Draws HallPatcher's pictures: the window face, the progress bar's caps and
middle slice, and the hand cursor.

    make_patcher_art.py OUTPUT_DIR
"""
import os
import struct
import sys

from PIL import Image, ImageDraw

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "components", "hallres",
                                "res"))
sys.dont_write_bytecode = True
import frame_art as art  # noqa: E402  the lobby's emblem and font

FACE = (404, 172)


def face():
    img = Image.new("RGBA", FACE, (189, 197, 207, 255))
    d = ImageDraw.Draw(img)
    w, h = FACE
    # Title band, then a soft vertical shade down the body.
    for y in range(34):
        t = y / 33.0
        d.line([(0, y), (w, y)], fill=(int(52 + 30 * t), int(96 + 34 * t), int(150 + 30 * t), 255))
    for y in range(34, h):
        t = (y - 34) / float(h - 35)
        d.line([(0, y), (w, y)], fill=(int(212 - 23 * t), int(219 - 22 * t), int(228 - 21 * t), 255))
    d.rectangle([0, 0, w - 1, h - 1], outline=(70, 90, 120, 255))
    # The lobby's emblem and its name in the band, as on its other windows.
    img.alpha_composite(art.emblem(24), (10, 5))
    art.text(img, (42, 17), "Korvel", 17, (250, 250, 245, 255), bold=True, anchor="lm", shadow=(30, 55, 90, 255))
    tiles(img, d)
    # The bar's trough.
    d.rounded_rectangle([9, 117, w - 10, 134], radius=7, fill=(120, 132, 146, 255), outline=(80, 92, 106, 255))
    # The lower strip behind the link and the cancel spot.
    d.rectangle([1, 138, w - 2, 166], fill=(189, 197, 207, 255))
    d.rounded_rectangle([337, 139, 396, 165], radius=5, fill=(84, 110, 150, 255), outline=(60, 82, 118, 255))
    return img


def tiles(img, d):
    """Three game tiles on the body's right: ivory faces with a
    green back edge, dots and bars of our own."""
    for k, (x, y) in enumerate([(292, 46), (322, 42), (352, 46)]):
        d.rounded_rectangle([x + 2, y + 3, x + 27, y + 43], radius=4, fill=(120, 136, 152, 255))
        d.rounded_rectangle([x, y, x + 25, y + 40], radius=4, fill=(46, 132, 88, 255))
        d.rounded_rectangle([x, y, x + 25, y + 36], radius=4, fill=(250, 247, 236, 255), outline=(170, 160, 140, 255))
        if k == 0:
            for cx, cy in [(7, 9), (18, 9), (12.5, 18), (7, 27), (18, 27)]:
                d.ellipse([x + cx - 3, y + cy - 3, x + cx + 3, y + cy + 3], fill=(30, 110, 170, 255))
        elif k == 1:
            d.ellipse([x + 5, y + 6, x + 20, y + 21], outline=(200, 40, 40, 255), width=2)
            d.ellipse([x + 10, y + 11, x + 15, y + 16], fill=(200, 40, 40, 255))
            d.rectangle([x + 6, y + 25, x + 19, y + 28], fill=(46, 132, 88, 255))
        else:
            for bx in (6, 12, 18):
                d.rectangle([x + bx - 1, y + 7, x + bx + 1, y + 29], fill=(46, 132, 88, 255))
            d.rectangle([x + 5, y + 17, x + 20, y + 19], fill=(200, 40, 40, 255))


def bar_piece(kind):
    hgt = 16
    wid = {"l": 11, "m": 1, "r": 11}[kind]
    img = Image.new("RGBA", (wid, hgt), (0, 0, 0, 0))
    px = img.load()
    for y in range(hgt):
        t = y / float(hgt - 1)
        col = (int(80 + 90 * (1 - t)), int(170 + 60 * (1 - t)), int(60 + 40 * (1 - t)), 255)
        for x in range(wid):
            inside = True
            if kind != "m":
                cx = wid - 1 if kind == "l" else 0
                dx = abs(x - cx) - (wid - 8)
                dy = abs(y - (hgt - 1) / 2.0) - (hgt / 2.0 - 8)
                if dx > 0 and dy > 0 and dx * dx + dy * dy > 64:
                    inside = False
            if inside:
                px[x, y] = col
    return img


def cursor(path):
    """A 32 x 32 hand as a .cur file (1-bit AND mask, 32-bit colour)."""
    size = 32
    hand = Image.new("RGBA", (size, size), (0, 0, 0, 0))
    d = ImageDraw.Draw(hand)
    d.rectangle([9, 1, 12, 16], fill=(255, 255, 255, 255), outline=(0, 0, 0, 255))
    for x0 in (13, 17, 21):
        d.rectangle([x0, 9, x0 + 3, 17], fill=(255, 255, 255, 255), outline=(0, 0, 0, 255))
    d.rounded_rectangle([5, 14, 24, 28], radius=4, fill=(255, 255, 255, 255), outline=(0, 0, 0, 255))
    xor = bytearray()
    for y in range(size - 1, -1, -1):
        for x in range(size):
            r, g, b, a = hand.getpixel((x, y))
            xor += bytes((b, g, r, a))
    andmask = bytearray()
    for y in range(size - 1, -1, -1):
        row = 0
        for x in range(size):
            row = (row << 1) | (0 if hand.getpixel((x, y))[3] else 1)
        andmask += struct.pack(">I", row)
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, len(xor) + len(andmask), 0, 0, 0, 0)
    data = header + bytes(xor) + bytes(andmask)
    with open(path, "wb") as f:
        f.write(struct.pack("<HHH", 0, 2, 1))
        f.write(struct.pack("<BBBBHHII", size, size, 0, 0, 10, 1, len(data), 22))
        f.write(data)


def main():
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    face().save(os.path.join(out, "view_back.png"))
    for kind in "lmr":
        bar_piece(kind).save(os.path.join(out, "progress_%s.png" % kind))
    cursor(os.path.join(out, "hand.cur"))


if __name__ == "__main__":
    main()
