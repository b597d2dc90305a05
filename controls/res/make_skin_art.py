#!/usr/bin/env python3
"""Draws the skin bitmaps, PNG strips and the hand cursor of Controls.dll.

Usage: make_skin_art.py OUTPUT_FOLDER

Every picture is drawn here from the skin's colours; nothing is taken from
elsewhere. Magenta (255, 0, 255) is the colour key of the bitmaps that are
drawn colour-keyed. Image strips hold equal frames side by side (the vertical
scroll pieces one above the other).
"""
import os
import struct
import sys

from PIL import Image, ImageDraw

KEY = (255, 0, 255)

# Skin colours as RGB (the COLORREF values are 0x00BBGGRR).
BACK_GROUND = (0xCE, 0xD8, 0xE1)      # dialog background 0xE1D8CE
BACK_FRAME = (0xE5, 0xF2, 0xFF)       # light band 0xFFF2E5
INSIDE_BORDER = (0x55, 0x84, 0xAE)    # rounded border 0xAE8455
BUTTON_BORDER = (0x57, 0x72, 0x83)    # push button border 0x837257
MENU_TEXT = (0x01, 0x2B, 0x4B)        # 0x4B2B01
MENU_SELECT_TEXT = (0x00, 0x54, 0xBE)  # 0xBE5400
MENU_SELECT_BACK = (0xE3, 0xE9, 0xEF)  # 0xEFE9E3
MENU_SELECT_BORDER = (0x4C, 0x93, 0xDF)  # 0xDF934C
HEADER_LINE = (0xA0, 0xAE, 0xBA)      # 0xBAAEA0
COMBO_FRAME = (0xE7, 0xEA, 0xF3)      # 0xF3EAE7

CAPTION_TOP = (104, 166, 232)
CAPTION_BOTTOM = (38, 100, 184)
CAPTION_SHINE = (160, 205, 246)
CAPTION_RIM = (26, 74, 142)


def lerp(a, b, t):
    return tuple(int(round(a[i] + (b[i] - a[i]) * t)) for i in range(3))


def vgrad(w, h, top, bottom):
    img = Image.new("RGB", (w, h))
    px = img.load()
    for y in range(h):
        c = lerp(top, bottom, y / max(1, h - 1))
        for x in range(w):
            px[x, y] = c
    return img


def hgrad(w, h, left, right):
    img = Image.new("RGB", (w, h))
    px = img.load()
    for x in range(w):
        c = lerp(left, right, x / max(1, w - 1))
        for y in range(h):
            px[x, y] = c
    return img


def rounded_body(w, h, top, bottom, border, radius, back=KEY):
    """A rounded button body with a gradient, outside pixels in back."""
    body = vgrad(w, h, top, bottom)
    mask = Image.new("L", (w, h), 0)
    ImageDraw.Draw(mask).rounded_rectangle((0, 0, w - 1, h - 1), radius=radius, fill=255)
    out = Image.new("RGB", (w, h), back)
    out.paste(body, (0, 0), mask)
    if border is not None:
        ImageDraw.Draw(out).rounded_rectangle((0, 0, w - 1, h - 1), radius=radius, outline=border)
    # The key colour must stay exact: no antialiased mixes with it.
    return out


def to_palette(img):
    """An 8-bit palette image with exactly the colours of img (at most 256)."""
    rgb = img.convert("RGB")
    colours = sorted(set(rgb.getdata()))
    if len(colours) > 256:
        raise SystemExit("too many colours for an 8-bit bitmap")
    index = {c: i for i, c in enumerate(colours)}
    pal = Image.new("P", rgb.size)
    pal.putdata([index[c] for c in rgb.getdata()])
    flat = []
    for c in colours:
        flat.extend(c)
    flat.extend([0] * (768 - len(flat)))
    pal.putpalette(flat)
    return pal


# ---------------------------------------------------------------------------
# Caption and frame pieces of the skinned windows.

# The caption pieces are 45 high: a blue title band of CAPTION_BAND (where the
# region dialog centres its title, y 0 to 24, and its title buttons sit from
# y 4) over the top of the body, so the band reads as one title band.
CAPTION_BAND = 28


def caption_piece(w, h=45, edge=None):
    """edge "left" or "right": the frame's bands continue below the band."""
    img = Image.new("RGB", (w, h), BACK_GROUND)
    # A little deeper at the top than CAPTION_TOP, so the white title reads.
    img.paste(vgrad(w, CAPTION_BAND, (72, 138, 214), CAPTION_BOTTOM), (0, 0))
    d = ImageDraw.Draw(img)
    d.line((0, 0, w - 1, 0), fill=CAPTION_SHINE)
    d.line((0, CAPTION_BAND - 1, w - 1, CAPTION_BAND - 1), fill=CAPTION_RIM)
    for k, colour in enumerate(FRAME_BANDS):
        x = k if edge == "left" else w - 1 - k
        if edge is not None:
            d.line((x, CAPTION_BAND, x, h - 1), fill=colour)
    return img


def caption_band(w):
    """The title band alone (CAPTION_BAND high) with the emblem at its left,
    for the windows that draw their own header below it."""
    img = caption_piece(w, CAPTION_BAND)
    caption_emblem(ImageDraw.Draw(img))
    return img


def caption_emblem(d):
    # A white tile with a red diamond, left of the title.
    d.rounded_rectangle((7, 4, 26, 23), radius=4, fill=(245, 248, 252), outline=(20, 70, 140))
    d.polygon([(16, 6), (24, 13), (16, 21), (9, 13)], fill=(214, 48, 40))
    d.polygon([(16, 8), (19, 11), (16, 12), (13, 11)], fill=(240, 120, 110))


def caption_left():
    img = caption_piece(82, edge="left")
    caption_emblem(ImageDraw.Draw(img))
    return img


def caption_right():
    img = caption_piece(81, edge="right")
    px = img.load()
    # A soft light sweep towards the title buttons.
    for x in range(81):
        for y in range(1, CAPTION_BAND - 1):
            t = max(0.0, 1.0 - abs(x - 40) / 40.0) * max(0.0, 1.0 - y / 20.0) * 0.25
            c = px[x, y]
            px[x, y] = lerp(c, (255, 255, 255), t)
    return img


FRAME_BANDS = [CAPTION_RIM, (52, 112, 192), (86, 142, 210), (136, 178, 228), (186, 210, 238)]


def frame_left(h=4):
    img = Image.new("RGB", (5, h))
    for x in range(5):
        for y in range(h):
            img.putpixel((x, y), FRAME_BANDS[x])
    return img


def frame_right(h=4):
    return frame_left(h).transpose(Image.FLIP_LEFT_RIGHT)


def frame_bottom(w=21):
    img = Image.new("RGB", (w, 5))
    for y in range(5):
        for x in range(w):
            img.putpixel((x, y), FRAME_BANDS[4 - y])
    return img


def frame_corner_left(w=13):
    img = Image.new("RGB", (w, 5))
    for y in range(5):
        for x in range(w):
            img.putpixel((x, y), FRAME_BANDS[min(x, 4 - y, 4)])
    return img


def frame_corner_right(w=12):
    return frame_corner_left(w).transpose(Image.FLIP_LEFT_RIGHT)


def frame_centre():
    # Flat, in the colour of the background brush the region dialog fills its
    # static texts with, so that no band shows behind them.
    return Image.new("RGB", (17, 21), BACK_GROUND)


# ---------------------------------------------------------------------------
# Title buttons: four frames (normal, hover, pressed, disabled), frame k
# starting at width * k / 4 and 38 wide, as the painted caption reads them.
# The region dialog's buttons read the same 155-pixel strips as five frames of
# 31 (normal, pressed, selected, hover, disabled). The two slicings step by
# 38.75 and 31 pixels, so one drawing cannot show a whole button in every frame
# of both at a steady place; the strips keep the caption's four frames. Each
# button body is 28 wide at x + 2 of its frame, so the first frame (the normal
# look, at x 0 in both slicings) is whole in the five-frame reading as well.

TITLE_STATES = {
    "close": [((236, 120, 104), (192, 52, 40)), ((252, 150, 128), (222, 76, 58)),
              ((168, 40, 30), (132, 26, 20)), ((196, 196, 196), (164, 164, 164))],
    "blue": [((128, 186, 242), (58, 124, 208)), ((168, 212, 252), (86, 152, 232)),
             ((48, 104, 180), (30, 76, 148)), ((196, 196, 196), (164, 164, 164))],
}
GLYPH = [(255, 255, 255), (255, 255, 255), (236, 236, 236), (232, 232, 232)]


def title_strip(kind):
    w, h = 155, 32
    img = Image.new("RGB", (w, h), KEY)
    states = TITLE_STATES["close" if kind == "close" else "blue"]
    bx, bw = 2, 28
    for k in range(4):
        x0 = w * k // 4
        top, bottom = states[k]
        # Drawn from y 4 in the window, the body ends inside the title band.
        body = rounded_body(bw, 20, top, bottom, (24, 60, 110) if k != 3 else (140, 140, 140), 6)
        img.paste(body, (x0 + bx, 0))
        d = ImageDraw.Draw(img)
        cx, cy = x0 + bx + bw // 2, 10
        if k == 2:
            cx, cy = cx + 1, cy + 1
        g = GLYPH[k]
        if kind == "close":
            for o in (-1, 0, 1):
                d.line((cx - 6 + o, cy - 6, cx + 6 + o, cy + 6), fill=g)
                d.line((cx - 6 + o, cy + 6, cx + 6 + o, cy - 6), fill=g)
        else:
            d.rectangle((cx - 7, cy + 3, cx + 7, cy + 5), fill=g)
    return img


def small_title_strip(kind):
    """Maximise or restore: four 18 x 18 frames."""
    w, h = 72, 18
    img = Image.new("RGB", (w, h), KEY)
    states = TITLE_STATES["blue"]
    for k in range(4):
        x0 = 18 * k
        top, bottom = states[k]
        body = rounded_body(16, 16, top, bottom, (24, 60, 110) if k != 3 else (140, 140, 140), 4)
        img.paste(body, (x0 + 1, 1))
        d = ImageDraw.Draw(img)
        o = 1 if k == 2 else 0
        g = GLYPH[k]
        if kind == "max":
            d.rectangle((x0 + 5 + o, 5 + o, x0 + 12 + o, 12 + o), outline=g)
            d.line((x0 + 5 + o, 6 + o, x0 + 12 + o, 6 + o), fill=g)
        else:
            d.rectangle((x0 + 7 + o, 4 + o, x0 + 13 + o, 10 + o), outline=g)
            d.rectangle((x0 + 4 + o, 7 + o, x0 + 10 + o, 13 + o), fill=top, outline=g)
            d.line((x0 + 4 + o, 8 + o, x0 + 10 + o, 8 + o), fill=g)
    return img


# ---------------------------------------------------------------------------
# Push button strip: five frames of 61 x 20 (normal, pressed, selected member
# of a focus group, hover, disabled).

def push_button_strip():
    fw, h = 61, 20
    looks = [
        ((252, 253, 255), (212, 224, 238), BUTTON_BORDER),
        ((196, 210, 228), (228, 236, 246), (60, 84, 104)),
        ((255, 243, 206), (246, 204, 128), (176, 120, 40)),
        ((255, 255, 255), (190, 222, 252), MENU_SELECT_BORDER),
        ((238, 238, 238), (220, 220, 220), (170, 170, 170)),
    ]
    img = Image.new("RGB", (fw * 5, h), KEY)
    for k, (top, bottom, border) in enumerate(looks):
        body = rounded_body(fw, h, top, bottom, border, 3)
        img.paste(body, (fw * k, 0))
    return img


# ---------------------------------------------------------------------------
# Check box and radio strips (RGB PNG, five frames: normal, checked, focused,
# hover, disabled). The pixels round the radio circle take the dialog colour.

# (border, top, bottom, marked) of the five frames.
CHOICE_LOOKS = [
    (INSIDE_BORDER, (255, 255, 255), (222, 232, 242), False),
    (INSIDE_BORDER, (255, 255, 255), (222, 232, 242), True),
    (MENU_SELECT_BORDER, (255, 255, 255), (214, 232, 250), False),
    (MENU_SELECT_BORDER, (236, 246, 255), (190, 220, 250), False),
    ((160, 160, 160), (236, 236, 236), (220, 220, 220), False),
]


def check_strip():
    fw = 13
    img = Image.new("RGB", (fw * 5, 13), BACK_GROUND)
    d = ImageDraw.Draw(img)
    for k, (border, top, bottom, checked) in enumerate(CHOICE_LOOKS):
        x0 = fw * k
        img.paste(vgrad(11, 11, top, bottom), (x0 + 1, 1))
        d.rectangle((x0, 0, x0 + 12, 12), outline=border)
        if checked:
            mark = (24, 96, 40)
            pts = [(x0 + 3, 6), (x0 + 5, 8), (x0 + 9, 3)]
            for o in (0, 1):
                d.line([(p[0], p[1] + o) for p in pts], fill=mark)
    return img


def radio_strip():
    fw = 14
    img = Image.new("RGB", (fw * 5, 13), BACK_GROUND)
    for k, (border, top, bottom, checked) in enumerate(CHOICE_LOOKS):
        x0 = fw * k
        mask = Image.new("L", (13, 13), 0)
        ImageDraw.Draw(mask).ellipse((0, 0, 12, 12), fill=255)
        img.paste(vgrad(13, 13, top, bottom), (x0, 0), mask)
        d = ImageDraw.Draw(img)
        d.ellipse((x0, 0, x0 + 12, 12), outline=border)
        if checked:
            d.ellipse((x0 + 4, 4, x0 + 8, 8), fill=(24, 96, 40))
    return img


# ---------------------------------------------------------------------------
# Other pieces.

def menu_check():
    img = Image.new("RGB", (40, 20), BACK_GROUND)
    d = ImageDraw.Draw(img)
    d.rectangle((20, 0, 39, 19), fill=MENU_SELECT_BACK)
    for x0, colour in ((0, MENU_TEXT), (20, MENU_SELECT_TEXT)):
        pts = [(x0 + 5, 10), (x0 + 8, 13), (x0 + 14, 6)]
        for o in (-1, 0, 1):
            d.line([(p[0], p[1] + o) for p in pts], fill=colour)
    return img


def splitter(vertical):
    cols = [(244, 248, 252), (176, 194, 212), (124, 148, 172)]
    if vertical:
        img = Image.new("RGB", (3, 25))
        for x in range(3):
            for y in range(25):
                img.putpixel((x, y), cols[x])
    else:
        img = Image.new("RGB", (25, 3))
        for y in range(3):
            for x in range(25):
                img.putpixel((x, y), cols[y])
    return img


def list_header():
    img = vgrad(35, 23, (255, 255, 255), (218, 228, 238))
    d = ImageDraw.Draw(img)
    d.line((0, 22, 34, 22), fill=HEADER_LINE)
    d.line((34, 3, 34, 19), fill=HEADER_LINE)
    d.line((0, 0, 34, 0), fill=(255, 255, 255))
    return img


def combo_drop():
    fw, h = 11, 8
    img = Image.new("RGB", (fw * 5, h), COMBO_FRAME)
    d = ImageDraw.Draw(img)
    colours = [(60, 90, 130), (20, 50, 100), (60, 90, 130), (0, 100, 200), (160, 160, 160)]
    for k, c in enumerate(colours):
        x0 = fw * k
        o = 1 if k == 1 else 0
        d.polygon([(x0 + 1, 1 + o), (x0 + 9, 1 + o), (x0 + 5, 5 + o)], fill=c)
    return img


SCROLL_LOOKS = [
    ((244, 248, 252), (206, 220, 236), (120, 146, 176), (70, 100, 140)),
    ((250, 252, 255), (186, 214, 246), MENU_SELECT_BORDER, (30, 90, 170)),
    ((176, 200, 228), (214, 228, 244), (60, 96, 140), (20, 50, 100)),
]


def arrow_glyph(d, cx, cy, direction, colour):
    if direction == "left":
        pts = [(cx - 2, cy), (cx + 1, cy - 3), (cx + 1, cy + 3)]
    elif direction == "right":
        pts = [(cx + 2, cy), (cx - 1, cy - 3), (cx - 1, cy + 3)]
    elif direction == "up":
        pts = [(cx, cy - 2), (cx - 3, cy + 1), (cx + 3, cy + 1)]
    else:
        pts = [(cx, cy + 2), (cx - 3, cy - 1), (cx + 3, cy - 1)]
    d.polygon(pts, fill=colour)


def scroll_arrow(direction):
    vertical = direction in ("up", "down")
    fw, fh = (13, 14) if vertical else (14, 13)
    img = Image.new("RGB", (fw, fh * 3) if vertical else (fw * 3, fh), KEY)
    for k, (top, bottom, border, glyph) in enumerate(SCROLL_LOOKS):
        body = rounded_body(fw, fh, top, bottom, border, 3)
        x0, y0 = (0, fh * k) if vertical else (fw * k, 0)
        img.paste(body, (x0, y0))
        d = ImageDraw.Draw(img)
        arrow_glyph(d, x0 + fw // 2, y0 + fh // 2, direction, glyph)
    return img


def scroll_track(vertical):
    if vertical:
        img = hgrad(13, 30, (214, 224, 236), (236, 242, 248))
        d = ImageDraw.Draw(img)
        d.line((0, 0, 0, 29), fill=(196, 208, 222))
        d.line((12, 0, 12, 29), fill=(196, 208, 222))
    else:
        img = vgrad(30, 13, (214, 224, 236), (236, 242, 248))
        d = ImageDraw.Draw(img)
        d.line((0, 0, 29, 0), fill=(196, 208, 222))
        d.line((0, 12, 29, 12), fill=(196, 208, 222))
    return img


def scroll_thumb(vertical, length):
    fw, fh = (13, length) if vertical else (length, 13)
    img = Image.new("RGB", (fw, fh * 3) if vertical else (fw * 3, fh), KEY)
    for k, (top, bottom, border, glyph) in enumerate(SCROLL_LOOKS):
        if vertical:
            body = hgrad(fw, fh, top, bottom)
        else:
            body = vgrad(fw, fh, top, bottom)
        mask = Image.new("L", (fw, fh), 0)
        ImageDraw.Draw(mask).rounded_rectangle((0, 0, fw - 1, fh - 1), radius=4, fill=255)
        piece = Image.new("RGB", (fw, fh), KEY)
        piece.paste(body, (0, 0), mask)
        d = ImageDraw.Draw(piece)
        d.rounded_rectangle((0, 0, fw - 1, fh - 1), radius=4, outline=border)
        # Grip: three short lines in the middle.
        for i in (-3, 0, 3):
            if vertical:
                d.line((3, fh // 2 + i, 9, fh // 2 + i), fill=glyph)
            else:
                d.line((fw // 2 + i, 3, fw // 2 + i, 9), fill=glyph)
        x0, y0 = (0, fh * k) if vertical else (fw * k, 0)
        img.paste(piece, (x0, y0))
    return img


# ---------------------------------------------------------------------------
# Hand cursor: 32 x 32 monochrome, hot spot at the finger tip.

HAND = [
    "     ##          ",
    "    #..#         ",
    "    #..#         ",
    "    #..#         ",
    "    #..#         ",
    "    #..###       ",
    "    #..#..###    ",
    "    #..#..#..##  ",
    "    #..#..#..#.# ",
    " ## #..#..#..#..#",
    " #..#..........#",
    " #...#.........#",
    "  #............#",
    "  #............#",
    "   #...........#",
    "   #..........# ",
    "    #.........# ",
    "    #.........# ",
    "     #.......#  ",
    "     #.......#  ",
    "     #########  ",
]
HAND_HOTSPOT = (5, 0)


def write_cursor(path):
    size = 32
    xor_rows, and_rows = [], []
    for y in range(size):
        row = HAND[y] if y < len(HAND) else ""
        xor_bits, and_bits = 0, 0
        for x in range(size):
            ch = row[x] if x < len(row) else " "
            bit = 1 << (31 - x)
            if ch == " ":
                and_bits |= bit          # screen shows through
            elif ch == ".":
                xor_bits |= bit          # white
            # "#": black, both bits clear
        xor_rows.append(struct.pack(">I", xor_bits))
        and_rows.append(struct.pack(">I", and_bits))
    # Bitmap rows are stored bottom-up.
    xor_data = b"".join(reversed(xor_rows))
    and_data = b"".join(reversed(and_rows))
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 1, 0,
                         len(xor_data) + len(and_data), 0, 0, 2, 0)
    palette = bytes([0, 0, 0, 0, 255, 255, 255, 0])
    image = header + palette + xor_data + and_data
    directory = struct.pack("<HHH", 0, 2, 1)
    entry = struct.pack("<BBBBHHII", size, size, 2, 0, HAND_HOTSPOT[0], HAND_HOTSPOT[1],
                        len(image), 6 + 16)
    with open(path, "wb") as f:
        f.write(directory + entry + image)


# ---------------------------------------------------------------------------

def main():
    if len(sys.argv) != 2:
        raise SystemExit("usage: make_skin_art.py OUTPUT_FOLDER")
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)

    # (file, picture, size, 8-bit)
    pieces = [
        ("skin_1027.bmp", combo_drop(), (55, 8), False),
        ("skin_1028.bmp", menu_check(), (40, 20), True),
        ("skin_1029.bmp", caption_right(), (81, 45), False),
        ("skin_1030.bmp", caption_piece(8), (8, 45), False),
        ("skin_1031.bmp", caption_left(), (82, 45), False),
        ("skin_1032.bmp", small_title_strip("restore"), (72, 18), True),
        ("skin_1033.bmp", title_strip("min"), (155, 32), False),
        ("skin_1034.bmp", small_title_strip("max"), (72, 18), True),
        ("skin_1035.bmp", title_strip("close"), (155, 32), False),
        ("skin_1036.bmp", splitter(True), (3, 25), True),
        ("skin_1037.bmp", splitter(False), (25, 3), True),
        ("skin_1038.bmp", frame_corner_left(), (13, 5), False),
        ("skin_1039.bmp", frame_bottom(), (21, 5), False),
        ("skin_1040.bmp", frame_corner_right(), (12, 5), False),
        ("skin_1041.bmp", frame_left(), (5, 4), False),
        ("skin_1042.bmp", frame_right(), (5, 4), False),
        ("skin_1043.bmp", list_header(), (35, 23), True),
        ("skin_1044.bmp", frame_centre(), (17, 21), False),
        ("skin_1045.bmp", push_button_strip(), (305, 20), False),
        ("skin_201.bmp", scroll_arrow("left"), (42, 13), False),
        ("skin_202.bmp", scroll_arrow("right"), (42, 13), False),
        ("skin_203.bmp", scroll_track(False), (30, 13), False),
        ("skin_204.bmp", scroll_thumb(False, 25), (75, 13), False),
        ("skin_206.bmp", scroll_arrow("up"), (13, 42), False),
        ("skin_207.bmp", scroll_arrow("down"), (13, 42), False),
        ("skin_208.bmp", scroll_track(True), (13, 30), False),
        ("skin_209.bmp", scroll_thumb(True, 25), (13, 75), False),
        ("skin_1046.bmp", scroll_thumb(True, 145), (13, 435), False),
    ]
    for name, img, size, eight_bit in pieces:
        if img.size != size:
            raise SystemExit("%s: drawn %s, wanted %s" % (name, img.size, size))
        (to_palette(img) if eight_bit else img.convert("RGB")).save(os.path.join(out, name), "BMP")

    for name, img, size in (("bt_check.png", check_strip(), (65, 13)),
                            ("bt_radio.png", radio_strip(), (70, 13))):
        if img.size != size:
            raise SystemExit("%s: drawn %s, wanted %s" % (name, img.size, size))
        img.convert("RGB").save(os.path.join(out, name), "PNG")

    write_cursor(os.path.join(out, "hand.cur"))


if __name__ == "__main__":
    main()
