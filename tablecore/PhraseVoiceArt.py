#!/usr/bin/env python3
"""Draws the pictures a game hands to the phrase voice popup, in the lobby's
colours, for the tests and the demo.

Usage: PhraseVoiceArt.py OUTPUT_FOLDER

  phrase_back.bmp   200 x 265, the popup's background: a rounded dark panel,
                    magenta (255, 0, 255) outside its shape; ten rows of 22
                    pixels from y 7, a foot of 38 pixels with the buttons
  phrase_up.bmp,
  phrase_down.bmp   the page buttons, five frames of 56 x 20 (magenta key)
  phrase_line.png   184 x 22, the row highlight (per-pixel alpha)

The program's resource script gives them its own ids (the mahjong client's:
bitmaps 265, 266, 267 and the PNG "LINE").
"""
import os
import sys

from PIL import Image, ImageDraw

HERE = os.path.dirname(os.path.abspath(__file__))
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(HERE, "..", "controls", "res"))
sys.path.insert(0, os.path.join(HERE, "..", "components", "hallres", "res"))
import make_skin_art as skin  # noqa: E402  the skin's colours and shapes
import plaza_art as pa  # noqa: E402  fonts, labelled buttons, panels

BACK = (200, 265)
TOP, ROW, ROWS, FOOT, MARGIN = 7, 22, 10, 38, 10
LINE = (184, ROW)
BUTTON = (56, 20)


def back():
    w, h = BACK
    img = Image.new("RGB", (w, h), skin.KEY)
    body = skin.vgrad(w, h, (44, 70, 112), (22, 40, 74))
    mask = Image.new("L", (w, h), 0)
    ImageDraw.Draw(mask).rounded_rectangle((0, 0, w - 1, h - 1), radius=8, fill=255)
    img.paste(body, (0, 0), mask)
    d = ImageDraw.Draw(img)
    d.rounded_rectangle((0, 0, w - 1, h - 1), radius=8, outline=pa.PANEL_RIM)
    d.line((8, 1, w - 9, 1), fill=(96, 130, 176))
    # faint lines between the rows, and the foot under the last one
    for k in range(1, ROWS):
        y = TOP + k * ROW
        d.line((MARGIN, y, w - MARGIN - 1, y), fill=(52, 80, 122))
    foot = h - FOOT
    d.line((6, foot, w - 7, foot), fill=pa.PANEL_RIM)
    pa.vgrad_into(img, (1, foot + 1, w - 1, h - 6), (34, 56, 94), (22, 40, 74))
    # no magenta inside the shape: the region keeps every other pixel
    return img


def line():
    w, h = LINE
    img = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    band = skin.vgrad(w, h, skin.CAPTION_TOP, skin.CAPTION_BOTTOM).convert("RGBA")
    band.putalpha(150)
    mask = Image.new("L", (w, h), 0)
    ImageDraw.Draw(mask).rounded_rectangle((0, 0, w - 1, h - 1), radius=4, fill=255)
    img.paste(band, (0, 0), mask)
    ImageDraw.Draw(img).rounded_rectangle((0, 0, w - 1, h - 1), radius=4, outline=skin.CAPTION_SHINE + (220,))
    return img


def main():
    if len(sys.argv) != 2:
        raise SystemExit("usage: PhraseVoiceArt.py OUTPUT_FOLDER")
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    back().save(os.path.join(out, "phrase_back.bmp"), "BMP")
    for name, label in (("phrase_up", "上一页"), ("phrase_down", "下一页")):
        strip = pa.label_strip(BUTTON[0], BUTTON[1], 5, label, pa.BUTTON_LOOKS, size=12)
        strip.convert("RGB").save(os.path.join(out, name + ".bmp"), "BMP")
    line().save(os.path.join(out, "phrase_line.png"), "PNG")


if __name__ == "__main__":
    main()
