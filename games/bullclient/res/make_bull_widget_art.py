#!/usr/bin/env python3
"""Draws the ox view's widget pictures and writes the resource list that
BullWidgets.rc includes.

Usage: make_bull_widget_art.py OUTPUT_FOLDER

PNG pictures (per-pixel alpha):
  BT_JETTON_1 .. BT_JETTON_5000000  the chip buttons: five frames of 66 wide
      side by side (normal, pressed, focused, hovered, disabled); a pile of
      chips that grows with the value, its foot on the bottom row, so that
      the buttons stand on one line at the view's heights (70 for 1 to 100,
      81, 97, 119, 148, 190 for 1000 to 5000000)
  ME_bet_Frame1..3, BET_NUM          own bets: 8, 14, 8 x 28 frames, digits
      14 x 16 (ten cells) drawn 6 down
  all_bet_Frame1..3, ALL_BET_NUM     all bets: 8, 14, 8 x 30 frames, digits
      14 x 16 drawn 8 down
  WIN_FRAME1..3, WIN_NUM             results of 0 and up: 16, 22, 16 x 52
      frames; eleven cells of 22 x 30 (the sign "+", digits 0 to 9) drawn
      11 down
  LOSE_FRAME1..3, LOSE_NUM           results below 0, the sign "-"
  XX                                 two 20 x 20 multiplication marks, for a
      negative multiple (cell 0) and a positive one (cell 1), drawn 14 down
  APPLY_LIST_BACK                    200 x 116, the banker queue: title band,
      four lines from y 31 (the view's y 36 less the picture's 5), names
      centred at x 60, scores at x 142
  JETTON_BACK1 .. JETTON_BACK4       150 x 90, the betting areas 天 地 玄 黄:
      a faint glass panel with the area's name
Cursors (32 x 32, 32-bit, hot spot at the centre): 168, 167, 166, 165, 187,
189, the chips 100 to 5000000 under the mouse over an area.
Everything is drawn here in the lobby's colours; nothing comes from elsewhere.
"""
import io
import os
import struct
import sys

from PIL import Image, ImageDraw

HERE = os.path.dirname(os.path.abspath(__file__))
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(HERE, "..", "..", "..", "controls", "res"))
sys.path.insert(0, os.path.join(HERE, "..", "..", "..", "components", "hallres", "res"))
import make_skin_art as skin  # noqa: E402  the skin's colours and shapes
import plaza_art as pa  # noqa: E402  fonts

CHIPS = [1, 10, 100, 1000, 10000, 100000, 1000000, 5000000]
CHIP_LABELS = {1: "1", 10: "10", 100: "100", 1000: "1千", 10000: "1万", 100000: "10万",
               1000000: "100万", 5000000: "500万"}
# Face and rim of each chip value.
CHIP_COLOURS = {
    1: ((236, 236, 236), (120, 120, 130)),
    10: ((110, 196, 110), (30, 110, 40)),
    100: ((84, 150, 230), (26, 74, 142)),
    1000: ((232, 92, 84), (140, 30, 30)),
    10000: ((170, 110, 220), (90, 40, 140)),
    100000: ((250, 204, 60), (170, 120, 20)),
    1000000: ((60, 60, 70), (230, 190, 70)),
    5000000: ((240, 140, 40), (150, 60, 10)),
}
CHIP_BUTTON_WIDTH = 66
CHIP_HEIGHTS = {1: 70, 10: 70, 100: 70, 1000: 81, 10000: 97, 100000: 119, 1000000: 148, 5000000: 190}
CHIP_FACE = (56, 28)      # one chip seen from above at a slant
CHIP_EDGE = 7             # the thickness of one chip in the pile
CURSORS = {100: 168, 1000: 167, 10000: 166, 100000: 165, 1000000: 187, 5000000: 189}

BET_FRAMES = {"ME_bet": (28, (8, 14, 8)), "all_bet": (30, (8, 14, 8))}
BET_CELL = (14, 16)
SCORE_FRAMES = (52, (16, 22, 16))
SCORE_CELL = (22, 30)
MARK_CELL = (20, 20)
APPLY_LIST = (200, 116)
AREA = (150, 90)
AREA_NAMES = ["天", "地", "玄", "黄"]

WHITE = (255, 255, 255)
GOLD = (250, 204, 60)
GOLD_RIM = (170, 120, 20)
WIN_FILL = (255, 214, 80)
WIN_EDGE = (150, 50, 10)
LOSE_FILL = (150, 220, 255)
LOSE_EDGE = (20, 60, 110)


def chip(value, shade=1.0, grey=False):
    """One chip seen from above at a slant, CHIP_FACE plus its edge."""
    w, h = CHIP_FACE
    face, rim = CHIP_COLOURS[value]
    if grey:
        g = lambda c: (sum(c) // 3,) * 3  # noqa: E731
        face, rim = g(face), g(rim)
    face = tuple(min(255, int(c * shade)) for c in face)
    img = Image.new("RGBA", (w, h + CHIP_EDGE), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    dark = tuple(c * 2 // 3 for c in rim)
    d.ellipse((0, CHIP_EDGE, w - 1, h + CHIP_EDGE - 1), fill=rim + (255,), outline=dark + (255,))
    d.rectangle((0, h // 2, w - 1, h // 2 + CHIP_EDGE), fill=rim + (255,))
    d.line((0, h // 2, 0, h // 2 + CHIP_EDGE), fill=dark + (255,))
    d.line((w - 1, h // 2, w - 1, h // 2 + CHIP_EDGE), fill=dark + (255,))
    for k in range(5):                 # the stripes of the chip's edge, where the next chip leaves it seen
        x = 8 + k * (w - 16) // 4
        d.line((x, h, x, h + CHIP_EDGE - 3), fill=WHITE + (220,), width=3)
    d.ellipse((0, 0, w - 1, h - 1), fill=face + (255,), outline=rim + (255,))
    d.ellipse((8, 4, w - 9, h - 5), outline=WHITE + (230,))
    return img


def chip_pile(value, height, frame):
    """One frame of a chip button: the pile on the bottom row."""
    w = CHIP_BUTTON_WIDTH
    img = Image.new("RGBA", (w, height), (0, 0, 0, 0))
    grey = frame == 4
    shade = {0: 1.0, 1: 0.82, 2: 1.0, 3: 1.15, 4: 1.0}[frame]
    one = chip(value, shade, grey)
    cw, ch = one.size
    x = (w - cw) // 2
    count = max(1, (height - ch) // CHIP_EDGE + 1)
    top = height - ch - (1 if frame != 1 else 0)
    for k in range(count):
        img.alpha_composite(one, (x, top - k * CHIP_EDGE))
    y_face = top - (count - 1) * CHIP_EDGE
    d = ImageDraw.Draw(img)
    ink = (140, 140, 140) if grey else WHITE
    edge = (60, 60, 60) if grey else CHIP_COLOURS[value][1]
    box = (x, y_face, x + cw, y_face + CHIP_FACE[1])
    for dx, dy in ((-1, 0), (1, 0), (0, -1), (0, 1)):
        pa.text_centred(d, (box[0] + dx, box[1] + dy, box[2] + dx, box[3] + dy), CHIP_LABELS[value], 13,
                        edge + (255,))
    pa.text_centred(d, box, CHIP_LABELS[value], 13, ink + (255,))
    if frame == 2:                     # focused: a dotted ring under the pile
        for px in range(4, w - 4, 3):
            d.point((px, height - 1), fill=GOLD + (255,))
    if frame == 3:                     # hovered: a gold glow round the top chip
        d.ellipse((x - 2, y_face - 2, x + cw + 1, y_face + CHIP_FACE[1] + 1), outline=GOLD + (255,), width=2)
    return img


def chip_strip(value):
    h = CHIP_HEIGHTS[value]
    strip = Image.new("RGBA", (CHIP_BUTTON_WIDTH * 5, h), (0, 0, 0, 0))
    for f in range(5):
        strip.alpha_composite(chip_pile(value, h, f), (f * CHIP_BUTTON_WIDTH, 0))
    return strip


def outlined(d, box, text, size, fill, edge):
    for dx, dy in ((-1, 0), (1, 0), (0, -1), (0, 1), (-1, -1), (1, 1), (-1, 1), (1, -1)):
        pa.text_centred(d, (box[0] + dx, box[1] + dy, box[2] + dx, box[3] + dy), text, size, edge + (255,))
    pa.text_centred(d, box, text, size, fill + (255,))


def cells(texts, cell, size, fill, edge):
    cw, ch = cell
    img = Image.new("RGBA", (cw * len(texts), ch), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    for n, t in enumerate(texts):
        outlined(d, (n * cw, 0, (n + 1) * cw, ch), t, size, fill, edge)
    return img


def frame_piece(w, h, top, bottom, rim, part):
    """A piece of a rounded plate cut in three: 0 left, 1 middle, 2 right."""
    img = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    plate_w = w * 3 + 24
    plate = Image.new("RGBA", (plate_w, h), (0, 0, 0, 0))
    body = skin.vgrad(plate_w, h, top, bottom).convert("RGBA")
    mask = Image.new("L", (plate_w, h), 0)
    ImageDraw.Draw(mask).rounded_rectangle((0, 0, plate_w - 1, h - 1), radius=min(h // 2, 10), fill=200)
    plate.paste(body, (0, 0), mask)
    ImageDraw.Draw(plate).rounded_rectangle((0, 0, plate_w - 1, h - 1), radius=min(h // 2, 10),
                                            outline=rim + (255,))
    x = {0: 0, 1: w + 12, 2: plate_w - w}[part]
    img.alpha_composite(plate.crop((x, 0, x + w, h)))
    return img


def bet_pictures():
    out = {}
    looks = {"ME_bet": ((90, 150, 220), (30, 80, 160), (200, 230, 255)),
             "all_bet": ((70, 70, 90), (30, 30, 44), (160, 160, 180))}
    for name, (h, widths) in BET_FRAMES.items():
        top, bottom, rim = looks[name]
        for n in range(3):
            out[f"{name}_Frame{n + 1}"] = frame_piece(widths[n], h, top, bottom, rim, n)
    out["BET_NUM"] = cells([str(n) for n in range(10)], BET_CELL, 14, WHITE, (20, 50, 110))
    out["ALL_BET_NUM"] = cells([str(n) for n in range(10)], BET_CELL, 14, GOLD, (40, 20, 0))
    return out


def score_pictures():
    out = {}
    h, widths = SCORE_FRAMES
    for kind, (top, bottom, rim), sign, fill, edge in (
            ("WIN", ((200, 60, 40), (130, 20, 10), GOLD_RIM), "+", WIN_FILL, WIN_EDGE),
            ("LOSE", ((50, 110, 170), (20, 50, 100), (120, 170, 220)), "-", LOSE_FILL, LOSE_EDGE)):
        for n in range(3):
            out[f"{kind}_FRAME{n + 1}"] = frame_piece(widths[n], h, top, bottom, rim, n)
        out[f"{kind}_NUM"] = cells([sign] + [str(n) for n in range(10)], SCORE_CELL, 24, fill, edge)
    mark = Image.new("RGBA", (MARK_CELL[0] * 2, MARK_CELL[1]), (0, 0, 0, 0))
    d = ImageDraw.Draw(mark)
    for n, (fill, edge) in enumerate(((LOSE_FILL, LOSE_EDGE), (WIN_FILL, WIN_EDGE))):
        x0 = n * MARK_CELL[0]
        for width, colour in ((6, edge), (3, fill)):
            d.line((x0 + 4, 4, x0 + 15, 15), fill=colour + (255,), width=width)
            d.line((x0 + 15, 4, x0 + 4, 15), fill=colour + (255,), width=width)
    out["XX"] = mark
    return out


def apply_list_back():
    w, h = APPLY_LIST
    img = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    body = skin.vgrad(w, h, (30, 52, 86), (14, 26, 48)).convert("RGBA")
    mask = Image.new("L", (w, h), 0)
    ImageDraw.Draw(mask).rounded_rectangle((0, 0, w - 1, h - 1), radius=8, fill=215)
    img.paste(body, (0, 0), mask)
    d = ImageDraw.Draw(img)
    band = skin.vgrad(w - 2, 24, skin.CAPTION_TOP, skin.CAPTION_BOTTOM).convert("RGBA")
    bmask = Image.new("L", (w - 2, 24), 0)
    ImageDraw.Draw(bmask).rounded_rectangle((0, 0, w - 3, 30), radius=7, fill=255)
    img.paste(band, (1, 1), bmask)
    d.rounded_rectangle((0, 0, w - 1, h - 1), radius=8, outline=skin.CAPTION_RIM + (255,))
    outlined(d, (0, 1, w, 25), "上庄列表", 13, WHITE, skin.CAPTION_RIM)
    d.line((100, 29, 100, h - 8), fill=(70, 96, 134, 255))
    for i in range(1, 4):
        y = 31 + 17 * i - 1
        d.line((8, y, w - 9, y), fill=(44, 66, 100, 255))
    return img


def area_back(n):
    w, h = AREA
    img = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    d.rounded_rectangle((0, 0, w - 1, h - 1), radius=12, fill=(255, 255, 255, 28),
                        outline=(255, 236, 150, 150), width=2)
    outlined(d, (0, 6, w, 40), AREA_NAMES[n], 26, (255, 236, 150), (90, 50, 0))
    return img


def cursor_bytes(img, hot):
    """A .cur file of one 32 x 32 32-bit picture with its AND mask."""
    w, h = img.size
    xor = bytearray()
    for y in range(h - 1, -1, -1):
        for x in range(w):
            r, g, b, a = img.getpixel((x, y))
            xor += bytes((b, g, r, a))
    mask = bytearray()
    stride = ((w + 31) // 32) * 4
    for y in range(h - 1, -1, -1):
        row = bytearray(stride)
        for x in range(w):
            if img.getpixel((x, y))[3] < 128:
                row[x // 8] |= 0x80 >> (x % 8)
        mask += row
    header = struct.pack("<IiiHHIIiiII", 40, w, h * 2, 1, 32, 0, len(xor) + len(mask), 0, 0, 0, 0)
    data = header + bytes(xor) + bytes(mask)
    return struct.pack("<HHH", 0, 2, 1) + struct.pack("<BBBBHHII", w, h, 0, 0, hot[0], hot[1], len(data), 22) + data


def chip_cursor(value):
    img = Image.new("RGBA", (32, 32), (0, 0, 0, 0))
    one = chip(value).resize((30, 19), Image.LANCZOS)
    img.alpha_composite(one, (1, 6))
    d = ImageDraw.Draw(img)
    d.line((16, 13, 16, 18), fill=(0, 0, 0, 255))
    d.line((13, 16, 19, 16), fill=(0, 0, 0, 255))
    return img



def write_if_changed(path, data):
    """Writes data unless the file already holds it (the build stays put)."""
    if not os.path.exists(path) or open(path, "rb").read() != data:
        with open(path, "wb") as f:
            f.write(data)


def png_lines(out_dir, pictures):
    """Each picture as png_<name>.png in out_dir; its resource script lines."""
    lines = []
    for name, img in pictures.items():
        buf = io.BytesIO()
        img.save(buf, "PNG")
        write_if_changed(os.path.join(out_dir, f"png_{name}.png"), buf.getvalue())
        lines.append(f'{name} PNG "png_{name}.png"')
    return lines


def main():
    if len(sys.argv) != 2:
        raise SystemExit(__doc__)
    out_dir = sys.argv[1]
    os.makedirs(out_dir, exist_ok=True)
    pictures = {}
    for v in CHIPS:
        pictures[f"BT_JETTON_{v}"] = chip_strip(v)
    pictures.update(bet_pictures())
    pictures.update(score_pictures())
    pictures["APPLY_LIST_BACK"] = apply_list_back()
    for n in range(4):
        pictures[f"JETTON_BACK{n + 1}"] = area_back(n)
    lines = ["// Drawn by make_bull_widget_art.py."]
    lines += png_lines(out_dir, pictures)
    for value, rid in CURSORS.items():
        data = cursor_bytes(chip_cursor(value), (16, 16))
        with open(os.path.join(out_dir, f"cur_{rid}.cur"), "wb") as f:
            f.write(data)
        lines.append(f'{rid} CURSOR "cur_{rid}.cur"')
    with open(os.path.join(out_dir, "bull_widget_art.rc"), "w", encoding="utf-8") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
