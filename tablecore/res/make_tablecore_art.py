#!/usr/bin/env python3
"""Draws TableCore.dll's pictures and writes the resource list that
TableCore.rc includes.

Usage: make_tablecore_art.py OUTPUT_FOLDER

PNG pictures (per-pixel alpha, drawn by the glass windows):
  BROADCAST_MSG_BACK  the broadcast band, stretched over the window
  PRIZE_MSG_BACK      224 x 81, the prize tip's bubble; its text starts at
                      (58, 10), the gift mark sits left of it
  DIPLOMA_BACK        432 x 367, the prize diploma; the text lies from y 67
                      to 267, the bottom 52 pixels carry the two buttons
  DIPLOMA_TYPE        48 x 16, the marks of medals, gold and experience
Bitmaps (five frames side by side, magenta (255, 0, 255) outside the shape):
  8109 the diploma's save button, 8110 its close button.
The game view's pictures and its buttons 8112 and 8118 come from view_art.py,
the side panel's background and chat buttons from control_art.py;
the chat control's from chat_art.py;
the game frame's pieces "FRAME_*", its glass buttons and bitmaps 8100, 8101
and 8117 from game_frame_art.py.
Everything is drawn here in the lobby's colours; nothing comes from elsewhere.
"""
import os
import sys

from PIL import Image, ImageDraw

HERE = os.path.dirname(os.path.abspath(__file__))
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(HERE, "..", "..", "controls", "res"))
sys.path.insert(0, os.path.join(HERE, "..", "..", "components", "hallres", "res"))
import make_skin_art as skin  # noqa: E402  the skin's colours and shapes
import plaza_art as pa  # noqa: E402  fonts, labelled buttons, panels
import view_art  # noqa: E402  the game view's pictures
import control_art  # noqa: E402  the side panel's pictures
import chat_art  # noqa: E402  the chat control's pictures
import game_frame_art  # noqa: E402  the game frame's pictures

BROADCAST = (320, 40)
PRIZE = (224, 81)
DIPLOMA = (432, 367)
DIPLOMA_FOOT = 52
BUTTON = (72, 26)

GOLD = (250, 204, 60)
GOLD_RIM = (170, 120, 20)


def with_alpha(img, alpha):
    img = img.convert("RGBA")
    img.putalpha(alpha)
    return img


def rounded_mask(w, h, radius):
    mask = Image.new("L", (w, h), 0)
    ImageDraw.Draw(mask).rounded_rectangle((0, 0, w - 1, h - 1), radius=radius, fill=255)
    return mask


def broadcast_back():
    """A light band with the panel's rim: the red notice reads on it."""
    w, h = BROADCAST
    body = skin.vgrad(w, h, pa.PANEL_TOP, pa.PANEL_BOTTOM)
    d = ImageDraw.Draw(body)
    d.rounded_rectangle((0, 0, w - 1, h - 1), radius=6, outline=pa.PANEL_RIM)
    d.line((6, 1, w - 7, 1), fill=pa.WHITE)
    img = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    img.paste(with_alpha(body, 230), (0, 0), rounded_mask(w, h, 6))
    return img


def gift_mark(d, x, y, s):
    """A wrapped present: box, lid and ribbon, s pixels wide."""
    d.rectangle((x, y + s // 3, x + s, y + s), fill=(214, 48, 40), outline=(120, 20, 16))
    d.rectangle((x - 2, y + s // 5, x + s + 2, y + s // 3 + 2), fill=(236, 80, 64), outline=(120, 20, 16))
    m = x + s // 2
    d.rectangle((m - 2, y + s // 5, m + 2, y + s), fill=GOLD)
    d.ellipse((m - 9, y, m - 1, y + s // 5 + 2), outline=GOLD, width=2)
    d.ellipse((m + 1, y, m + 9, y + s // 5 + 2), outline=GOLD, width=2)


def prize_back():
    """The caption's blue bubble with its tail at the bottom left, towards
    the seat it stands over; white text goes from (58, 10)."""
    w, h = PRIZE
    body_h = h - 13
    img = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    body = skin.vgrad(w, body_h, (72, 138, 214), skin.CAPTION_BOTTOM)
    img.paste(with_alpha(body, 235), (0, 0), rounded_mask(w, body_h, 10))
    d = ImageDraw.Draw(img)
    tail = [(30, body_h - 1), (54, body_h - 1), (38, h - 1)]
    d.polygon(tail, fill=skin.CAPTION_BOTTOM + (235,))
    d.rounded_rectangle((0, 0, w - 1, body_h - 1), radius=10, outline=skin.CAPTION_RIM + (255,))
    d.line((31, body_h - 1, 53, body_h - 1), fill=skin.CAPTION_BOTTOM + (235,))
    d.line((30, body_h - 1, 38, h - 1), fill=skin.CAPTION_RIM + (255,))
    d.line((54, body_h - 1, 38, h - 1), fill=skin.CAPTION_RIM + (255,))
    d.line((10, 1, w - 11, 1), fill=skin.CAPTION_SHINE + (255,))
    gift_mark(d, 12, 14, 32)
    return img


def medal_mark(d, x):
    d.polygon([(x + 4, 0), (x + 7, 6), (x + 9, 6), (x + 12, 0)], fill=(214, 48, 40))
    d.ellipse((x + 2, 5, x + 13, 15), fill=GOLD, outline=GOLD_RIM)
    d.polygon([(x + 8, 7), (x + 9, 9), (x + 11, 10), (x + 9, 11), (x + 8, 13), (x + 7, 11), (x + 5, 10),
               (x + 7, 9)], fill=(255, 246, 200))


def coin_mark(d, x):
    d.ellipse((x + 1, 1, x + 14, 14), fill=GOLD, outline=GOLD_RIM)
    d.ellipse((x + 4, 4, x + 11, 11), outline=GOLD_RIM)
    d.line((x + 7, 5, x + 7, 10), fill=GOLD_RIM)


def star_mark(d, x):
    d.ellipse((x + 1, 1, x + 14, 14), fill=(40, 150, 90), outline=(20, 90, 50))
    d.polygon([(x + 8, 3), (x + 9, 7), (x + 13, 7), (x + 10, 9), (x + 11, 13), (x + 8, 10), (x + 5, 13),
               (x + 6, 9), (x + 3, 7), (x + 7, 7)], fill=(236, 250, 236))


def diploma_type():
    img = Image.new("RGBA", (48, 16), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    medal_mark(d, 0)
    coin_mark(d, 16)
    star_mark(d, 32)
    return img


def diploma_back():
    """The certificate: the caption band with its title, a light sheet in a
    double frame with the seal at the lower left, and the button strip."""
    w, h = DIPLOMA
    sheet_bottom = h - DIPLOMA_FOOT
    img = Image.new("RGB", (w, h), skin.BACK_GROUND)
    pa.vgrad_into(img, (0, 0, w, sheet_bottom), pa.PANEL_TOP, (236, 242, 250))
    band = skin.caption_band(w)
    img.paste(band, (0, 0))
    d = ImageDraw.Draw(img)
    pa.text_centred(d, (0, 0, w, skin.CAPTION_BAND), "比赛奖状", 14, pa.WHITE, shadow=skin.CAPTION_RIM)
    # The sheet's frames.
    d.rectangle((8, skin.CAPTION_BAND + 6, w - 9, sheet_bottom - 6), outline=pa.PANEL_RIM, width=2)
    d.rectangle((13, skin.CAPTION_BAND + 11, w - 14, sheet_bottom - 11), outline=(190, 206, 226))
    pa.text_centred(d, (0, 36, w, 62), "荣 誉 证 书", 20, (150, 40, 24))
    d.line((120, 63, w - 121, 63), fill=(214, 180, 120), width=1)
    # The seal at the lower left, clear of the text.
    cx, cy = 58, 238
    d.ellipse((cx - 24, cy - 24, cx + 24, cy + 24), outline=(200, 60, 48), width=3)
    d.ellipse((cx - 18, cy - 18, cx + 18, cy + 18), outline=(200, 60, 48), width=1)
    d.polygon([(cx, cy - 12), (cx + 4, cy - 4), (cx + 12, cy - 3), (cx + 6, cy + 3), (cx + 8, cy + 12),
               (cx, cy + 7), (cx - 8, cy + 12), (cx - 6, cy + 3), (cx - 12, cy - 3), (cx - 4, cy - 4)],
              fill=(214, 70, 48))
    # The button strip.
    pa.vgrad_into(img, (0, sheet_bottom, w, h), (214, 224, 236), skin.BACK_GROUND)
    d.line((0, sheet_bottom, w, sheet_bottom), fill=pa.PANEL_RIM)
    d.rectangle((0, 0, w - 1, h - 1), outline=skin.CAPTION_RIM)
    return with_alpha(img, 255)


def button(label):
    return pa.label_strip(BUTTON[0], BUTTON[1], 5, label, pa.BUTTON_LOOKS, size=13)


def main():
    if len(sys.argv) != 2:
        raise SystemExit("usage: make_tablecore_art.py OUTPUT_FOLDER")
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    pngs = {
        "BROADCAST_MSG_BACK": broadcast_back(),
        "PRIZE_MSG_BACK": prize_back(),
        "DIPLOMA_BACK": diploma_back(),
        "DIPLOMA_TYPE": diploma_type(),
    }
    pngs.update(view_art.pictures())
    pngs.update(control_art.pictures())
    pngs.update(chat_art.pictures())
    pngs.update(game_frame_art.pictures())
    sizes = {"PRIZE_MSG_BACK": PRIZE, "DIPLOMA_BACK": DIPLOMA, "DIPLOMA_TYPE": (48, 16)}
    lines = ["// Drawn by make_tablecore_art.py; included by TableCore.rc.", ""]
    for name, img in pngs.items():
        if name in sizes and img.size != sizes[name]:
            raise SystemExit("%s is %s, wanted %s" % (name, img.size, sizes[name]))
        img.save(os.path.join(out, "png_%s.png" % name), "PNG")
        lines.append('%-24s PNG    "png_%s.png"' % (name, name))
    for rid, label in ((8109, "保存"), (8110, "关闭")):
        button(label).convert("RGB").save(os.path.join(out, "bmp_%d.bmp" % rid), "BMP")
        lines.append('%-24d BITMAP "bmp_%d.bmp"' % (rid, rid))
    for rid, img in list(view_art.bitmaps().items()) + list(control_art.bitmaps().items()):
        img.save(os.path.join(out, "bmp_%d.bmp" % rid), "BMP")
        lines.append('%-24d BITMAP "bmp_%d.bmp"' % (rid, rid))
    for rid, img in game_frame_art.bitmaps().items():
        img.save(os.path.join(out, "bmp_%d.bmp" % rid), "BMP")
        lines.append('%-24d BITMAP "bmp_%d.bmp"' % (rid, rid))
    with open(os.path.join(out, "tablecore_art.rc"), "w", encoding="utf-8") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
