"""The game download dialog's pictures, in the plaza's colours;
make_hallres_art.py names them with kinds "download:...".

The dialog is as wide as its rows (498). The head (498 x 60): a light title
band to y 36 with the emblem left of the title (drawn by the dialog at
(55, 12)), the close and minimise buttons at its right end, then the column
heads' band from y 38 with dividers at x 117, 170 and 415. The rows (498 x 26,
three stacked: normal, hot, selected) carry white text on the page colour.
The foot (498 x 42) holds the page buttons (22 x 20, 11 px above the bottom)
and the three push buttons (76 x 24, 9 px above the bottom; their labels
come from the dialog). The progress bar is 17 px high: a rounded left end,
a middle piece repeated, a rounded right end.
"""
from PIL import Image, ImageDraw

import plaza_art as pa

PAGE = (51, 57, 69)
WIDTH = 498
HEAD_H = 60
ROW_H = 26
FOOT_H = 42
COLUMN_TOP = 38
DIVIDERS = (117, 170, 415)
BAR_H = 17
BUTTON = (76, 24)
PAGE_BUTTON = (22, 20)


def head(w, h, frames, png):
    img = Image.new("RGB", (w, h), PAGE)
    pa.vgrad_into(img, (0, 0, w, COLUMN_TOP - 1), (236, 242, 250), (196, 212, 232))
    pa.vgrad_into(img, (0, COLUMN_TOP, w, h), pa.PANEL_TOP, pa.PANEL_BOTTOM)
    d = ImageDraw.Draw(img)
    # The emblem: a download arrow on a blue disc.
    d.ellipse((20, 6, 46, 32), fill=(38, 100, 184), outline=(26, 74, 142))
    d.rectangle((30, 11, 36, 19), fill=(255, 255, 255))
    d.polygon([(25, 19), (41, 19), (33, 27)], fill=(255, 255, 255))
    d.line((26, 28, 40, 28), fill=(250, 204, 60))
    d.line((0, COLUMN_TOP - 1, w, COLUMN_TOP - 1), fill=pa.PANEL_RIM)
    for x in DIVIDERS:
        d.line((x, COLUMN_TOP + 4, x, h - 5), fill=(196, 206, 220))
        d.line((x + 1, COLUMN_TOP + 4, x + 1, h - 5), fill=(255, 255, 255))
    d.line((0, h - 1, w, h - 1), fill=(30, 36, 48))
    d.line((0, 0, 0, h), fill=(30, 36, 48))
    d.line((w - 1, 0, w - 1, h), fill=(30, 36, 48))
    d.line((0, 0, w, 0), fill=(30, 36, 48))
    return img


ROW_LOOKS = [
    ((60, 68, 84), PAGE, (70, 80, 98)),           # normal
    ((84, 106, 140), (66, 84, 114), (96, 120, 156)),   # under the mouse
    ((52, 126, 214), (32, 90, 168), (110, 170, 236)),  # selected
]


def rows(w, h, frames, png):
    img = Image.new("RGB", (w, h * frames), PAGE)
    d = ImageDraw.Draw(img)
    for k in range(frames):
        top, bottom, rim = ROW_LOOKS[k % len(ROW_LOOKS)]
        y0 = h * k
        pa.vgrad_into(img, (0, y0, w, y0 + h), top, bottom)
        d.line((4, y0 + h - 1, w - 5, y0 + h - 1), fill=rim)
        for x in DIVIDERS:
            d.line((x, y0 + 4, x, y0 + h - 5), fill=rim)
        d.line((0, y0, 0, y0 + h), fill=(30, 36, 48))
        d.line((w - 1, y0, w - 1, y0 + h), fill=(30, 36, 48))
    return img


def foot(w, h, frames, png):
    img = Image.new("RGB", (w, h), PAGE)
    pa.vgrad_into(img, (0, 1, w, h), (64, 74, 92), (40, 46, 58))
    d = ImageDraw.Draw(img)
    d.line((0, 0, w, 0), fill=(96, 110, 132))
    d.rectangle((0, 0, w - 1, h - 1), outline=(30, 36, 48))
    return img


def bar_piece(part):
    def make(w, h, frames, png):
        body = Image.new("RGBA", (w, h), (0, 0, 0, 0))
        pa.vgrad_into(body, (0, 0, w, h), (150, 230, 130), (40, 150, 56))
        ImageDraw.Draw(body).line((0, 1, w, 1), fill=(210, 250, 200))
        ImageDraw.Draw(body).line((0, h - 1, w, h - 1), fill=(24, 100, 36))
        if part == "m":
            return body
        # The end pieces are half of a rounded bar as wide as two of them.
        mask = Image.new("L", (2 * w, h), 0)
        ImageDraw.Draw(mask).rounded_rectangle((0, 0, 2 * w - 1, h - 1), radius=w, fill=255)
        mask = mask.crop((0, 0, w, h)) if part == "l" else mask.crop((w, 0, 2 * w, h))
        out = Image.new("RGBA", (w, h), (0, 0, 0, 0))
        out.paste(body, (0, 0), mask)
        return out
    return make


def arrow_icon(left):
    def icon(d, x, cy, ink):
        # x is 8 px into the frame; the arrow sits in the frame's middle.
        cx = x + 3
        if left:
            d.polygon([(cx - 3, cy), (cx + 2, cy - 5), (cx + 2, cy + 5)], fill=ink)
        else:
            d.polygon([(cx + 3, cy), (cx - 2, cy - 5), (cx - 2, cy + 5)], fill=ink)
    return icon


KINDS = {
    "head": head,
    "rows": rows,
    "foot": foot,
    "button": pa.button_maker(None, pa.BUTTON_LOOKS),
    "prev": pa.button_maker(None, pa.BUTTON_LOOKS, icon=arrow_icon(True)),
    "next": pa.button_maker(None, pa.BUTTON_LOOKS, icon=arrow_icon(False)),
    "bar_l": bar_piece("l"),
    "bar_m": bar_piece("m"),
    "bar_r": bar_piece("r"),
}


def draw(kind, w, h, frames, png):
    img = KINDS[kind](w, h, frames, png)
    wanted = (w, h * frames) if kind == "rows" else (w * frames, h)
    if img.size != wanted:
        raise SystemExit("download_art %s: drawn %s, wanted %s" % (kind, img.size, wanted))
    return img if png else img.convert("RGB")
