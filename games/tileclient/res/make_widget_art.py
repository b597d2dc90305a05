#!/usr/bin/env python3
"""Draws the pictures of TileClient's widgets, in the lobby's colours.

Usage: make_widget_art.py OUTPUT_FOLDER

PNG pictures (per-pixel alpha):
  BT_CHECK       200 x 20, the check buttons' ten 20 x 20 frames: unchecked
                 normal, pressed, (unused), hover, disabled, then the same
                 five checked
  LISTEN_INFO_L  24 x 60, the listen tip's left end with its mark "听"
  LISTEN_INFO_M  40 x 60, one waiting tile: the face slot (4, 6)-(36, 40),
                 the count below it from y 42
  LISTEN_INFO_R  12 x 60, the right end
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

CHECK = 20
TIP_H = 60
TIP_L, TIP_M, TIP_R = 24, 40, 12
GOLD = (250, 204, 60)
GOLD_RIM = (170, 120, 20)
MARK = (24, 96, 40)

# (border, top, bottom) of the five frames of one state.
CHECK_LOOKS = [
    (skin.CAPTION_RIM, (255, 255, 255), (206, 224, 244)),          # normal
    (skin.CAPTION_RIM, (184, 208, 236), (232, 240, 250)),          # pressed
    (skin.CAPTION_RIM, (255, 255, 255), (206, 224, 244)),          # not used
    (skin.MENU_SELECT_BORDER, (255, 255, 255), (176, 214, 250)),   # hover
    ((150, 150, 150), (232, 232, 232), (208, 208, 208)),           # disabled
]


def check_frame(border, top, bottom, checked, disabled):
    img = Image.new("RGBA", (CHECK, CHECK), (0, 0, 0, 0))
    inner = 16
    o = (CHECK - inner) // 2
    body = skin.vgrad(inner, inner, top, bottom).convert("RGBA")
    mask = Image.new("L", (inner, inner), 0)
    ImageDraw.Draw(mask).rounded_rectangle((0, 0, inner - 1, inner - 1), radius=3, fill=255)
    img.paste(body, (o, o), mask)
    d = ImageDraw.Draw(img)
    d.rounded_rectangle((o, o, o + inner - 1, o + inner - 1), radius=3, outline=border + (255,))
    d.rounded_rectangle((o - 1, o - 1, o + inner, o + inner), radius=4, outline=(255, 255, 255, 90))
    if checked:
        mark = (120, 120, 120) if disabled else MARK
        pts = [(o + 3, o + 8), (o + 6, o + 11), (o + 12, o + 4)]
        d.line(pts, fill=mark + (255,), width=3, joint="curve")
    return img


def check_strip():
    strip = Image.new("RGBA", (CHECK * 10, CHECK), (0, 0, 0, 0))
    for checked in (0, 1):
        for k, (border, top, bottom) in enumerate(CHECK_LOOKS):
            frame = check_frame(border, top, bottom, checked == 1, k == 4)
            strip.paste(frame, ((checked * 5 + k) * CHECK, 0))
    return strip


def tip_panel():
    """The whole tip for one cell, cut into its three pieces afterwards."""
    w = TIP_L + TIP_M + TIP_R
    img = Image.new("RGBA", (w, TIP_H), (0, 0, 0, 0))
    body = skin.vgrad(w, TIP_H, (40, 86, 150), (18, 46, 96)).convert("RGBA")
    body.putalpha(225)
    mask = Image.new("L", (w, TIP_H), 0)
    ImageDraw.Draw(mask).rounded_rectangle((0, 0, w - 1, TIP_H - 1), radius=8, fill=255)
    img.paste(body, (0, 0), mask)
    d = ImageDraw.Draw(img)
    d.rounded_rectangle((0, 0, w - 1, TIP_H - 1), radius=8, outline=GOLD_RIM + (255,))
    d.rounded_rectangle((1, 1, w - 2, TIP_H - 2), radius=7, outline=(255, 255, 255, 60))
    return img


def tip_pieces():
    whole = tip_panel()
    left = whole.crop((0, 0, TIP_L, TIP_H))
    mid = whole.crop((TIP_L, 0, TIP_L + TIP_M, TIP_H))
    right = whole.crop((TIP_L + TIP_M, 0, TIP_L + TIP_M + TIP_R, TIP_H))
    d = ImageDraw.Draw(left)
    for dx, dy in ((-1, 0), (1, 0), (0, -1), (0, 1)):
        pa.text_centred(d, (4 + dx, 0 + dy, TIP_L + dx, TIP_H + dy), "听", 15, GOLD_RIM + (255,))
    pa.text_centred(d, (4, 0, TIP_L, TIP_H), "听", 15, GOLD + (255,))
    # The face slot: an ivory tile with a shaded foot.
    d = ImageDraw.Draw(mid)
    d.rounded_rectangle((4, 8, 36, 41), radius=4, fill=(150, 170, 150, 255))
    d.rounded_rectangle((4, 6, 36, 39), radius=4, fill=(250, 246, 232, 255), outline=(196, 186, 150, 255))
    return left, mid, right


def main():
    if len(sys.argv) != 2:
        raise SystemExit(__doc__)
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    check_strip().save(os.path.join(out, "BT_CHECK.png"))
    for name, img in zip(("LISTEN_INFO_L", "LISTEN_INFO_M", "LISTEN_INFO_R"), tip_pieces()):
        img.save(os.path.join(out, name + ".png"))


if __name__ == "__main__":
    main()
