#!/usr/bin/env python3
"""Draws the baccarat program's icon 128 (baccarat.ico) into OUTPUT_FOLDER.

Usage: make_baccarat_icon.py OUTPUT_FOLDER

The lobby's rounded blue tile with the baccarat kind's mark on it: a gold
chip with a white ring, in the sizes 16, 24, 32 and 48.
"""
import os
import sys

from PIL import Image, ImageDraw

HERE = os.path.dirname(os.path.abspath(__file__))
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(HERE, "..", "..", "..", "components", "hallres", "res"))
import make_hallres_art as hallres  # noqa: E402  the lobby's icon writer


def icon_image(size):
    img = Image.new("RGBA", (size, size), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    d.rounded_rectangle((0, 0, size - 1, size - 1), radius=max(2, size // 6), fill=(38, 100, 184, 255),
                        outline=(26, 74, 142, 255))
    m = max(2, size // 8)
    box = (m, m, size - 1 - m, size - 1 - m)
    d.ellipse(box, fill=(236, 180, 40, 255), outline=(140, 90, 0, 255))
    ring = max(2, size // 6)
    d.ellipse((m + ring, m + ring, size - 1 - m - ring, size - 1 - m - ring), outline=(255, 255, 255, 255),
              width=max(1, size // 16))
    c = size // 2
    dot = max(1, size // 16)
    for dx, dy in ((0, -1), (0, 1), (-1, 0), (1, 0)):
        x, y = c + dx * (c - m - dot - 1), c + dy * (c - m - dot - 1)
        d.rectangle((x - dot, y - dot, x + dot, y + dot), fill=(255, 255, 255, 255))
    return img


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: make_baccarat_icon.py OUTPUT_FOLDER")
    os.makedirs(sys.argv[1], exist_ok=True)
    hallres.write_icon(os.path.join(sys.argv[1], "baccarat.ico"), [icon_image(s) for s in (16, 24, 32, 48)])


if __name__ == "__main__":
    main()
