#!/usr/bin/env python3
"""Draws the pictures that the transparent controls of Controls take from
their caller (scroll bars, list headers, combo boxes, the fading button and
the edit's button), in the skin's colours and shapes, and the panel they are
shown over in the demo sheets.

Usage: make_trans_art.py OUTPUT_FOLDER

OUTPUT_FOLDER receives one PNG per name of NAMES (trans_<name>.png), which
TransArt.rc lists. The pieces carry alpha: what lies outside a shape is
transparent, the tracks and the header let the panel show through.
"""
import os
import sys

from PIL import Image, ImageDraw

HERE = os.path.dirname(os.path.abspath(__file__))
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(HERE, "..", "..", "..", "controls", "res"))
import make_skin_art as skin  # noqa: E402

PANEL_SIZE = (660, 500)


def keyed(img, alpha=255):
    """The skin's colour-keyed drawing with the key made transparent."""
    out = img.convert("RGBA")
    px = out.load()
    for y in range(out.size[1]):
        for x in range(out.size[0]):
            r, g, b, _ = px[x, y]
            px[x, y] = (r, g, b, 0) if (r, g, b) == skin.KEY else (r, g, b, alpha)
    return out


def track(vertical):
    return keyed(skin.scroll_track(vertical), 150)


def header_back():
    img = skin.vgrad(40, 24, (255, 255, 255), (218, 228, 238)).convert("RGBA")
    img.putalpha(210)
    d = ImageDraw.Draw(img)
    d.line((0, 23, 39, 23), fill=skin.HEADER_LINE + (255,))
    d.line((0, 0, 39, 0), fill=(255, 255, 255, 255))
    return img


def header_divider():
    img = Image.new("RGBA", (2, 16), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    d.line((0, 0, 0, 15), fill=skin.HEADER_LINE + (255,))
    d.line((1, 0, 1, 15), fill=(255, 255, 255, 255))
    return img


def combo_box():
    w, h = 150, 22
    img = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    d.rounded_rectangle((0, 0, w - 1, h - 1), radius=4, fill=(255, 255, 255, 200), outline=(120, 146, 176, 255))
    return img


def drop_buttons(fw=16, fh=18):
    """Five frames: normal, hover, pressed, disabled, dropped."""
    looks = skin.SCROLL_LOOKS + [((238, 238, 238), (220, 220, 220), (170, 170, 170), (150, 150, 150)),
                                 skin.SCROLL_LOOKS[2]]
    img = Image.new("RGB", (fw * 5, fh), skin.KEY)
    for k, (top, bottom, border, glyph) in enumerate(looks):
        img.paste(skin.rounded_body(fw, fh, top, bottom, border, 3), (fw * k, 0))
        skin.arrow_glyph(ImageDraw.Draw(img), fw * k + fw // 2, fh // 2, "down", glyph)
    return keyed(img)


def fade_button():
    """Three frames of 30 x 20 (normal, hover, pressed) with the lobby's diamond."""
    fw, fh = 30, 20
    img = Image.new("RGB", (fw * 3, fh), skin.KEY)
    for k, (top, bottom, border, _) in enumerate(skin.SCROLL_LOOKS):
        img.paste(skin.rounded_body(fw, fh, top, bottom, border, 5), (fw * k, 0))
        d = ImageDraw.Draw(img)
        cx, cy = fw * k + fw // 2, fh // 2
        d.polygon([(cx, cy - 6), (cx + 6, cy), (cx, cy + 6), (cx - 6, cy)], fill=(214, 48, 40))
    return keyed(img)


def edit_button():
    """Five frames of 16 x 16: a clear mark."""
    fw = 16
    looks = skin.SCROLL_LOOKS + [((238, 238, 238), (220, 220, 220), (170, 170, 170), (150, 150, 150)),
                                 skin.SCROLL_LOOKS[0]]
    img = Image.new("RGB", (fw * 5, fw), skin.KEY)
    for k, (top, bottom, border, glyph) in enumerate(looks):
        img.paste(skin.rounded_body(fw, fw, top, bottom, border, 8), (fw * k, 0))
        d = ImageDraw.Draw(img)
        x0 = fw * k
        d.line((x0 + 5, 5, x0 + 10, 10), fill=glyph, width=2)
        d.line((x0 + 5, 10, x0 + 10, 5), fill=glyph, width=2)
    return keyed(img)


def panel():
    """The panel of a game's side column: a soft gradient with rows of faint
    diamonds, so that what is transparent shows."""
    w, h = PANEL_SIZE
    img = skin.vgrad(w, h, (214, 228, 242), (168, 190, 218))
    d = ImageDraw.Draw(img)
    for y in range(12, h, 24):
        for x in range(12 + (y // 24 % 2) * 12, w, 24):
            c = img.getpixel((x, y))
            ink = tuple(max(0, v - 14) for v in c)
            d.polygon([(x, y - 4), (x + 4, y), (x, y + 4), (x - 4, y)], fill=ink)
    return img


NAMES = {
    "scroll_v_thumb": lambda: keyed(skin.scroll_thumb(True, 40)),
    "scroll_v_track": lambda: track(True),
    "scroll_v_up": lambda: keyed(skin.scroll_arrow("up")),
    "scroll_v_down": lambda: keyed(skin.scroll_arrow("down")),
    "scroll_h_thumb": lambda: keyed(skin.scroll_thumb(False, 40)),
    "scroll_h_track": lambda: track(False),
    "scroll_h_left": lambda: keyed(skin.scroll_arrow("left")),
    "scroll_h_right": lambda: keyed(skin.scroll_arrow("right")),
    "header_back": header_back,
    "header_divider": header_divider,
    "combo_box": combo_box,
    "combo_button": drop_buttons,
    "fade_button": fade_button,
    "edit_button": edit_button,
    "panel": panel,
}


def main():
    if len(sys.argv) != 2:
        raise SystemExit("usage: make_trans_art.py OUTPUT_FOLDER")
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    for name, make in NAMES.items():
        make().save(os.path.join(out, "trans_%s.png" % name), "PNG")


if __name__ == "__main__":
    main()
