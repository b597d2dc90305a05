#!/usr/bin/env python3
"""Draws the pictures of TileClient's score panel, in the lobby's colours.

Usage: make_score_art.py OUTPUT_FOLDER

PNG pictures (per-pixel alpha):
  GAME_SCORE_TOP     520 x 40, the panel's head with its title "结算"
  GAME_SCORE_MID     520 x 330, the body: the hand, the fans in two columns
                     from y 111 and the score rows below y 236
  GAME_SCORE_BOTTOM  520 x 30, the foot
  FLAG_ZIMO          60 x 30, "自摸"
  FLAG_HUPAI         60 x 30, "胡牌"
  FLAG_FANGPAO       60 x 30, "放炮"
Everything is drawn here; nothing comes from elsewhere.
"""
import os
import sys

from PIL import Image, ImageDraw

HERE = os.path.dirname(os.path.abspath(__file__))
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(HERE, "..", "..", "..", "controls", "res"))
sys.path.insert(0, os.path.join(HERE, "..", "..", "..", "components", "hallres", "res"))
import make_skin_art as skin  # noqa: E402  the skin's colours and shapes
import plaza_art as pa  # noqa: E402  fonts

W = 520
TOP_H, MID_H, BOTTOM_H = 40, 330, 30
FLAG_W, FLAG_H = 60, 30
GOLD = (250, 204, 60)
GOLD_RIM = (170, 120, 20)
BODY_TOP = (40, 86, 150)
BODY_BOTTOM = (18, 46, 96)


def whole_panel():
    """The panel in one piece, cut into head, body and foot afterwards."""
    h = TOP_H + MID_H + BOTTOM_H
    img = Image.new("RGBA", (W, h), (0, 0, 0, 0))
    body = skin.vgrad(W, h, BODY_TOP, BODY_BOTTOM).convert("RGBA")
    body.putalpha(232)
    mask = Image.new("L", (W, h), 0)
    ImageDraw.Draw(mask).rounded_rectangle((0, 0, W - 1, h - 1), radius=12, fill=255)
    img.paste(body, (0, 0), mask)
    d = ImageDraw.Draw(img)
    # The head band with the title.
    head = skin.vgrad(W - 8, TOP_H - 8, pa.HEAD_TOP, pa.HEAD_BOTTOM).convert("RGBA")
    hm = Image.new("L", head.size, 0)
    ImageDraw.Draw(hm).rounded_rectangle((0, 0, head.size[0] - 1, head.size[1] - 1), radius=9, fill=255)
    img.paste(head, (4, 4), hm)
    for dx, dy in ((-1, 0), (1, 0), (0, -1), (0, 1)):
        pa.text_centred(d, (0 + dx, 4 + dy, W + dx, TOP_H - 4 + dy), "结算", 16, GOLD_RIM + (255,))
    pa.text_centred(d, (0, 4, W, TOP_H - 4), "结算", 16, GOLD + (255,))
    # Dividers: under the hand, and between the fans and the score rows.
    for y in (TOP_H + 100, TOP_H + 236):
        d.line((24, y, W - 25, y), fill=(255, 255, 255, 70))
        d.line((24, y + 1, W - 25, y + 1), fill=(0, 0, 0, 60))
    d.rounded_rectangle((0, 0, W - 1, h - 1), radius=12, outline=GOLD_RIM + (255,))
    d.rounded_rectangle((1, 1, W - 2, h - 2), radius=11, outline=(255, 255, 255, 60))
    return img


def flag(text, top, bottom):
    img = Image.new("RGBA", (FLAG_W, FLAG_H), (0, 0, 0, 0))
    body = skin.vgrad(FLAG_W, FLAG_H, top, bottom).convert("RGBA")
    mask = Image.new("L", (FLAG_W, FLAG_H), 0)
    ImageDraw.Draw(mask).rounded_rectangle((0, 0, FLAG_W - 1, FLAG_H - 1), radius=7, fill=255)
    img.paste(body, (0, 0), mask)
    d = ImageDraw.Draw(img)
    d.rounded_rectangle((0, 0, FLAG_W - 1, FLAG_H - 1), radius=7, outline=GOLD + (255,))
    pa.text_centred(d, (0, 0, FLAG_W, FLAG_H), text, 15, (255, 255, 255, 255))
    return img


def main():
    if len(sys.argv) != 2:
        raise SystemExit(__doc__)
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    whole = whole_panel()
    whole.crop((0, 0, W, TOP_H)).save(os.path.join(out, "GAME_SCORE_TOP.png"))
    whole.crop((0, TOP_H, W, TOP_H + MID_H)).save(os.path.join(out, "GAME_SCORE_MID.png"))
    whole.crop((0, TOP_H + MID_H, W, TOP_H + MID_H + BOTTOM_H)).save(os.path.join(out, "GAME_SCORE_BOTTOM.png"))
    flag("自摸", (214, 84, 40), (160, 44, 20)).save(os.path.join(out, "FLAG_ZIMO.png"))
    flag("胡牌", (200, 60, 60), (140, 24, 24)).save(os.path.join(out, "FLAG_HUPAI.png"))
    flag("放炮", (96, 96, 110), (56, 56, 70)).save(os.path.join(out, "FLAG_FANGPAO.png"))


if __name__ == "__main__":
    main()
