#!/usr/bin/env python3
"""Draws the chip sheet of the betting areas' piles and writes the resource
list that BullPiles.rc includes.

Usage: make_bull_pile_art.py OUTPUT_FOLDER

  TABLE_JETTON  eight 32 x 22 cells side by side, cell i the chip value i
      (1, 10, 100, 1000, 10000, 100000, 1000000, 5000000): the chip of the
      chip buttons, smaller, on a clear ground
The chips come from make_bull_widget_art.py, so that the piles and the
buttons show the same chips.
"""
import os
import sys

from PIL import Image

HERE = os.path.dirname(os.path.abspath(__file__))
sys.dont_write_bytecode = True
sys.path.insert(0, HERE)
import make_bull_widget_art as widgets  # noqa: E402  the chips' drawing

CELL = (32, 22)


def jetton_sheet():
    w, h = CELL
    img = Image.new("RGBA", (w * len(widgets.CHIPS), h), (0, 0, 0, 0))
    for i, value in enumerate(widgets.CHIPS):
        one = widgets.chip(value).resize((w - 2, h - 2), Image.LANCZOS)
        img.alpha_composite(one, (i * w + 1, 1))
    return img


def main():
    if len(sys.argv) != 2:
        raise SystemExit(__doc__)
    out_dir = sys.argv[1]
    os.makedirs(out_dir, exist_ok=True)
    lines = ["// Drawn by make_bull_pile_art.py."]
    lines += widgets.png_lines(out_dir, {"TABLE_JETTON": jetton_sheet()})
    with open(os.path.join(out_dir, "bull_pile_art.rc"), "w", encoding="utf-8") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
