#!/usr/bin/env python3
"""Draws the four special table pictures of the three-card game.

Usage: make_table_art.py GAME_FOLDER

GAME_FOLDER (the game's "ZaJinHua" folder in the program folder) receives
TablePlayingEx.bmp and TableNormalEx.bmp (tables with the special rule) and
TablePlayingSpe.bmp and TableNormalSpe.bmp (tables of game rule 2), 160 x 130:
a round green table top seen from above on the room's floor, with a rim in the rule's colour and
cards dealt on it while playing. Everything is drawn here.
"""
import os
import sys

from PIL import Image, ImageDraw

FLOOR = (52, 74, 96)
FLOOR_LINE = (60, 84, 108)
SIZE = (160, 130)
RIMS = {"Ex": (196, 140, 40), "Spe": (70, 110, 200)}


def table(rule, playing):
    # The whole cell is the picture: the room's floor round the table.
    img = Image.new("RGB", SIZE, FLOOR)
    d = ImageDraw.Draw(img)
    for x in range(0, SIZE[0], 8):
        d.line((x, 0, x, SIZE[1] - 1), fill=FLOOR_LINE)
    rim = RIMS[rule]
    d.ellipse((14, 20, 146, 112), fill=rim, outline=(40, 30, 20))
    d.ellipse((24, 30, 136, 102), fill=(30, 120, 60) if playing else (44, 146, 80))
    d.ellipse((70, 56, 90, 76), outline=(230, 220, 160), width=2)
    if playing:
        for k, x in enumerate((48, 72, 96)):
            d.rounded_rectangle((x, 44 + (k % 2) * 4, x + 16, 66 + (k % 2) * 4), radius=2,
                                fill=(250, 250, 250), outline=(40, 40, 40))
            d.polygon([(x + 8, 50 + (k % 2) * 4), (x + 12, 55 + (k % 2) * 4), (x + 8, 60 + (k % 2) * 4),
                       (x + 4, 55 + (k % 2) * 4)], fill=(200, 30, 40))
    # The rule's badge at the top of the table.
    d.rounded_rectangle((62, 4, 98, 20), radius=4, fill=rim, outline=(40, 30, 20))
    d.text((70 if rule == "Ex" else 68, 6), rule.upper(), fill=(255, 255, 255))
    return img


def main():
    if len(sys.argv) != 2:
        raise SystemExit("usage: make_table_art.py GAME_FOLDER")
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    for rule in ("Ex", "Spe"):
        table(rule, True).save(os.path.join(out, "TablePlaying%s.bmp" % rule), "BMP")
        table(rule, False).save(os.path.join(out, "TableNormal%s.bmp" % rule), "BMP")


if __name__ == "__main__":
    main()
