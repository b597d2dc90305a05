#!/usr/bin/env python3
"""Draws the playing-card pictures of the betting games and the resource list
their programs (and tests) include.

Usage: make_card_art.py OUTPUT_FOLDER GAME      (GAME: bull or baccarat)

PNG pictures (per-pixel alpha, clear outside the rounded card):
  CARD         13 x 5 cells of CARD_W x CARD_H: rows 0 to 3 the suits 0 to 3
               (diamonds, clubs, hearts, spades), ace to king in columns 0 to
               12; row 4: the small joker (column 0), the big joker (1) and
               the card back (2); the other cells of row 4 stay clear.
  CARD_SELECT  one cell (baccarat only): the selection laid over a card.
Both games use one look and one cell size, 70 x 95: an ox hand shows 18
pixels of each card but the last, a baccarat row 17, so the rank and the
suit of the corner index fit into the first 16 pixels.
Writes card_art.rc beside them. Everything is drawn here in the lobby's
colours; nothing comes from elsewhere.
"""
import os
import sys

from PIL import Image, ImageDraw

HERE = os.path.dirname(os.path.abspath(__file__))
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(HERE, "..", "..", "controls", "res"))
sys.path.insert(0, os.path.join(HERE, "..", "..", "components", "hallres", "res"))
import make_skin_art as skin  # noqa: E402  the skin's colours
import plaza_art as pa  # noqa: E402  the lobby's font

CARD_W, CARD_H = 70, 95
COLUMNS, ROWS = 13, 5
SCALE = 4                      # drawn large, then reduced: smooth edges
RADIUS = 6

FACE_TOP = (255, 255, 255)
FACE_BOTTOM = (236, 241, 248)
FACE_RIM = pa.PANEL_RIM
RED = (204, 32, 44)
BLACK = (28, 34, 52)
COURT_TOP = pa.PANEL_TOP
COURT_BOTTOM = (214, 226, 242)
GOLD = (236, 186, 60)
BACK_TOP = pa.HEAD_TOP
BACK_BOTTOM = pa.HEAD_BOTTOM
BACK_LINE = (120, 170, 230)
SELECT = (52, 120, 220)

RANKS = ["A", "2", "3", "4", "5", "6", "7", "8", "9", "10", "J", "Q", "K"]
SUITS = ["diamond", "club", "heart", "spade"]
SUIT_INK = [RED, BLACK, RED, BLACK]

# Pip places of 2 to 10 in the face's middle, as fractions of its width
# and height (a pip below the middle is drawn upside down).
PIPS = {
    2: [(0.5, 0.0), (0.5, 1.0)],
    3: [(0.5, 0.0), (0.5, 0.5), (0.5, 1.0)],
    4: [(0, 0), (1, 0), (0, 1), (1, 1)],
    5: [(0, 0), (1, 0), (0.5, 0.5), (0, 1), (1, 1)],
    6: [(0, 0), (1, 0), (0, 0.5), (1, 0.5), (0, 1), (1, 1)],
    7: [(0, 0), (1, 0), (0.5, 0.25), (0, 0.5), (1, 0.5), (0, 1), (1, 1)],
    8: [(0, 0), (1, 0), (0.5, 0.25), (0, 0.5), (1, 0.5), (0.5, 0.75), (0, 1), (1, 1)],
    9: [(0, 0), (1, 0), (0, 1 / 3), (1, 1 / 3), (0.5, 0.5), (0, 2 / 3), (1, 2 / 3), (0, 1), (1, 1)],
    10: [(0, 0), (1, 0), (0.5, 1 / 6), (0, 1 / 3), (1, 1 / 3), (0, 2 / 3), (1, 2 / 3), (0.5, 5 / 6),
         (0, 1), (1, 1)],
}


def suit_shape(d, suit, cx, cy, size, ink, flip=False):
    """A suit mark of about size x size centred on (cx, cy)."""
    s = size / 2.0
    sign = -1 if flip else 1

    def pt(x, y):
        return (cx + x * s, cy + sign * y * s)

    if suit == "diamond":
        d.polygon([pt(0, -1), pt(0.72, 0), pt(0, 1), pt(-0.72, 0)], fill=ink)
        return
    if suit == "heart":
        r = 0.5 * s
        for x in (-0.48, 0.48):
            c = pt(x, -0.42)
            d.ellipse((c[0] - r, c[1] - r, c[0] + r, c[1] + r), fill=ink)
        d.polygon([pt(-0.97, -0.3), pt(0.97, -0.3), pt(0, 1)], fill=ink)
        return
    if suit == "spade":
        r = 0.46 * s
        for x in (-0.45, 0.45):
            c = pt(x, 0.28)
            d.ellipse((c[0] - r, c[1] - r, c[0] + r, c[1] + r), fill=ink)
        d.polygon([pt(-0.9, 0.18), pt(0.9, 0.18), pt(0, -1)], fill=ink)
        d.polygon([pt(0, 0.3), pt(0.32, 1), pt(-0.32, 1)], fill=ink)
        return
    # club
    r = 0.4 * s
    for x, y in ((0, -0.5), (-0.5, 0.22), (0.5, 0.22)):
        c = pt(x, y)
        d.ellipse((c[0] - r, c[1] - r, c[0] + r, c[1] + r), fill=ink)
    d.polygon([pt(0, 0), pt(0.3, 1), pt(-0.3, 1)], fill=ink)


def card_mask(w, h):
    mask = Image.new("L", (w, h), 0)
    ImageDraw.Draw(mask).rounded_rectangle((0, 0, w - 1, h - 1), radius=RADIUS * SCALE, fill=255)
    return mask


def blank_face():
    w, h = CARD_W * SCALE, CARD_H * SCALE
    img = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    img.paste(skin.vgrad(w, h, FACE_TOP, FACE_BOTTOM).convert("RGBA"), (0, 0), card_mask(w, h))
    ImageDraw.Draw(img).rounded_rectangle((0, 0, w - 1, h - 1), radius=RADIUS * SCALE,
                                          outline=FACE_RIM + (255,), width=SCALE)
    return img


def text_mid(d, cx, top, text, size, ink):
    w, h, ox, oy = pa.text_size(d, text, size)
    d.text((cx - w / 2 - ox, top - oy), text, font=pa.font(size), fill=ink)


def corner_index(img, rank, suit, ink):
    """Rank and a small suit at the top left, the same turned at the bottom right."""
    size = 15 * SCALE
    corner = Image.new("RGBA", (16 * SCALE, 34 * SCALE), (0, 0, 0, 0))
    d = ImageDraw.Draw(corner)
    label = rank
    if rank == "10":
        # Two narrow digits, pressed together into the corner's width.
        wide = Image.new("RGBA", (24 * SCALE, 17 * SCALE), (0, 0, 0, 0))
        text_mid(ImageDraw.Draw(wide), 12 * SCALE, 1 * SCALE, label, size, ink + (255,))
        corner.alpha_composite(wide.resize((16 * SCALE, 17 * SCALE), Image.LANCZOS), (0, 0))
    else:
        text_mid(d, 8 * SCALE, 1 * SCALE, label, size, ink + (255,))
    suit_shape(d, suit, 8 * SCALE, 24 * SCALE, 10 * SCALE, ink + (255,))
    img.alpha_composite(corner, (2 * SCALE, 3 * SCALE))
    img.alpha_composite(corner.rotate(180), (img.width - corner.width - 2 * SCALE,
                                             img.height - corner.height - 3 * SCALE))


def pip_face(img, value, suit, ink):
    d = ImageDraw.Draw(img)
    if value == 1:
        suit_shape(d, suit, img.width / 2, img.height / 2, 30 * SCALE, ink + (255,))
        return
    left, right = 27 * SCALE, 48 * SCALE
    top, bottom = 16 * SCALE, 79 * SCALE
    for fx, fy in PIPS[value]:
        x = left + (right - left) * fx if value >= 4 else img.width / 2
        y = top + (bottom - top) * fy
        suit_shape(d, suit, x, y, 11 * SCALE, ink + (255,), flip=fy > 0.5)


def court_face(img, rank, suit, ink):
    """Jack, queen and king: a framed panel with the letter and the suit."""
    w, h = img.width, img.height
    box = (18 * SCALE, 10 * SCALE, w - 18 * SCALE, h - 10 * SCALE)
    panel = skin.vgrad(box[2] - box[0], box[3] - box[1], COURT_TOP, COURT_BOTTOM).convert("RGBA")
    mask = Image.new("L", panel.size, 0)
    ImageDraw.Draw(mask).rounded_rectangle((0, 0, panel.width - 1, panel.height - 1), radius=3 * SCALE,
                                           fill=255)
    img.paste(panel, box[:2], mask)
    d = ImageDraw.Draw(img)
    d.rounded_rectangle(box, radius=3 * SCALE, outline=GOLD + (255,), width=2 * SCALE)
    d.rounded_rectangle((box[0] + 3 * SCALE, box[1] + 3 * SCALE, box[2] - 3 * SCALE, box[3] - 3 * SCALE),
                        radius=2 * SCALE, outline=ink + (255,), width=SCALE)
    cx = w / 2
    text_mid(d, cx, 22 * SCALE, rank, 28 * SCALE, ink + (255,))
    suit_shape(d, suit, cx, 66 * SCALE, 16 * SCALE, ink + (255,))


def joker_face(img, big):
    ink = RED if big else BLACK
    d = ImageDraw.Draw(img)
    # "小王" / "大王" down the left edge and turned at the bottom right.
    column = Image.new("RGBA", (16 * SCALE, 34 * SCALE), (0, 0, 0, 0))
    cd = ImageDraw.Draw(column)
    for i, ch in enumerate("大王" if big else "小王"):
        text_mid(cd, 8 * SCALE, (1 + 16 * i) * SCALE, ch, 14 * SCALE, ink + (255,))
    img.alpha_composite(column, (2 * SCALE, 3 * SCALE))
    img.alpha_composite(column.rotate(180), (img.width - column.width - 2 * SCALE,
                                             img.height - column.height - 3 * SCALE))
    # A crown in the middle: gold for the big joker, the lobby's blue for the small.
    cx, cy = img.width / 2, img.height / 2
    s = 14 * SCALE
    fill = (GOLD if big else pa.HEAD_TOP) + (255,)
    crown = [(cx - s, cy + 0.6 * s), (cx - s, cy - 0.6 * s), (cx - 0.5 * s, cy), (cx, cy - 0.9 * s),
             (cx + 0.5 * s, cy), (cx + s, cy - 0.6 * s), (cx + s, cy + 0.6 * s)]
    d.polygon(crown, fill=fill, outline=ink + (255,))
    d.rectangle((cx - s, cy + 0.7 * s, cx + s, cy + 0.95 * s), fill=ink + (255,))
    for x in (cx - s, cx, cx + s):
        y = cy - (0.9 if x == cx else 0.6) * s
        d.ellipse((x - 0.18 * s, y - 0.18 * s, x + 0.18 * s, y + 0.18 * s), fill=ink + (255,))


def back_face():
    """The back: the lobby's blue, a white rim and a lattice."""
    w, h = CARD_W * SCALE, CARD_H * SCALE
    img = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    img.paste(Image.new("RGBA", (w, h), (255, 255, 255, 255)), (0, 0), card_mask(w, h))
    inset = 4 * SCALE
    inner = skin.vgrad(w - 2 * inset, h - 2 * inset, BACK_TOP, BACK_BOTTOM).convert("RGBA")
    d = ImageDraw.Draw(inner)
    step = 8 * SCALE
    for k in range(-inner.height, inner.width + inner.height, step):
        d.line((k, 0, k + inner.height, inner.height), fill=BACK_LINE + (255,), width=SCALE)
        d.line((k, inner.height, k + inner.height, 0), fill=BACK_LINE + (255,), width=SCALE)
    mask = Image.new("L", inner.size, 0)
    ImageDraw.Draw(mask).rounded_rectangle((0, 0, inner.width - 1, inner.height - 1), radius=3 * SCALE,
                                           fill=255)
    img.paste(inner, (inset, inset), mask)
    d = ImageDraw.Draw(img)
    d.rounded_rectangle((inset, inset, w - inset - 1, h - inset - 1), radius=3 * SCALE,
                        outline=skin.CAPTION_RIM + (255,), width=SCALE)
    d.rounded_rectangle((0, 0, w - 1, h - 1), radius=RADIUS * SCALE, outline=FACE_RIM + (255,), width=SCALE)
    # A gold medallion with a spade in the middle.
    cx, cy, r = w / 2, h / 2, 13 * SCALE
    d.ellipse((cx - r, cy - r, cx + r, cy + r), fill=GOLD + (255,), outline=skin.CAPTION_RIM + (255,),
              width=SCALE)
    suit_shape(d, "spade", cx, cy, 14 * SCALE, skin.CAPTION_RIM + (255,))
    return img


def reduce(img):
    return img.resize((CARD_W, CARD_H), Image.LANCZOS)


def card(row, column):
    """The cell at (row, column) of the sheet, or None for a clear one."""
    if row < 4:
        img = blank_face()
        rank, suit, ink = RANKS[column], SUITS[row], SUIT_INK[row]
        corner_index(img, rank, suit, ink)
        if column < 10:
            pip_face(img, column + 1, suit, ink)
        else:
            court_face(img, rank, suit, ink)
        return reduce(img)
    if column in (0, 1):
        img = blank_face()
        joker_face(img, big=column == 1)
        return reduce(img)
    if column == 2:
        return reduce(back_face())
    return None


def sheet():
    img = Image.new("RGBA", (CARD_W * COLUMNS, CARD_H * ROWS), (0, 0, 0, 0))
    for row in range(ROWS):
        for column in range(COLUMNS):
            cell = card(row, column)
            if cell is not None:
                img.alpha_composite(cell, (column * CARD_W, row * CARD_H))
    return img


def select_cover():
    """A blue veil with a rim, laid over a selected card."""
    w, h = CARD_W * SCALE, CARD_H * SCALE
    img = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    img.paste(Image.new("RGBA", (w, h), SELECT + (96,)), (0, 0), card_mask(w, h))
    ImageDraw.Draw(img).rounded_rectangle((0, 0, w - 1, h - 1), radius=RADIUS * SCALE,
                                          outline=SELECT + (255,), width=2 * SCALE)
    return reduce(img)


GAMES = {
    "bull": ["CARD"],
    "baccarat": ["CARD", "CARD_SELECT"],
}


def main():
    if len(sys.argv) != 3 or sys.argv[2] not in GAMES:
        raise SystemExit("usage: make_card_art.py OUTPUT_FOLDER bull|baccarat")
    out, game = sys.argv[1], sys.argv[2]
    os.makedirs(out, exist_ok=True)
    makers = {"CARD": sheet, "CARD_SELECT": select_cover}
    lines = ["// Drawn by games/cards/make_card_art.py; a game's resource script includes it.", ""]
    for name in GAMES[game]:
        makers[name]().save(os.path.join(out, "png_%s.png" % name), "PNG")
        lines.append('%-12s PNG "png_%s.png"' % (name, name))
    with open(os.path.join(out, "card_art.rc"), "w", encoding="utf-8") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
