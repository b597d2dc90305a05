"""The game view's pictures, drawn in the lobby's colours for
make_tablecore_art.py.

PNG pictures (per-pixel alpha):
  READY              64 x 30, the ready mark, centred on its point
  USER_TIMER         150 x 21, the clock's digits 0 to 9, 15 x 21 each
  TIME_BACK          56 x 56, the clock face behind them
  ARROW              64 x 16, four arrows pointing right, down, left, up
  USER_TRUSTEESHIP   44 x 20, the trusteeship mark
  Scroll_Msg_back    351 x 87, the scroll message's frame; its inside stays
                     clear, the text is drawn before it
  RATE               16 x 20, the sign between the two numbers of a rate
  RATE_MUMBER1       120 x 20, the rate's digits 0 to 9, 12 x 20 each
  MATCH_LINE_BACK    360 x 170, the match line's panel: the status strip
                     runs at y 99, the buttons stand at y 127
  MATCH_LINE_STATUS  40 x 16, one piece of the moving status strip
  MOVE_GIFT1 to MOVE_GIFT11  40 x 40, the presents that fly between seats
Bitmaps (five frames side by side, magenta outside the shape):
  8112 the match line's continue button, 8118 its quit button (80 x 28 frames).
"""
from PIL import Image, ImageDraw

import make_skin_art as skin
import plaza_art as pa

GOLD = (250, 204, 60)
GOLD_RIM = (170, 120, 20)
DIGIT_FILL = (255, 236, 120)
DIGIT_EDGE = (110, 60, 10)

SIZES = {
    "READY": (64, 30),
    "USER_TIMER": (150, 21),
    "TIME_BACK": (56, 56),
    "ARROW": (64, 16),
    "USER_TRUSTEESHIP": (44, 20),
    "Scroll_Msg_back": (351, 87),
    "RATE": (16, 20),
    "RATE_MUMBER1": (120, 20),
    "MATCH_LINE_BACK": (360, 170),
    "MATCH_LINE_STATUS": (40, 16),
}
GIFT = (40, 40)
MATCH_BUTTON = (80, 28)
BITMAPS = {8112: "继续", 8118: "退出"}


def badge(size, label, top, bottom, rim, text_size):
    w, h = size
    img = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    body = skin.vgrad(w, h, top, bottom).convert("RGBA")
    mask = Image.new("L", (w, h), 0)
    ImageDraw.Draw(mask).rounded_rectangle((0, 0, w - 1, h - 1), radius=h // 2 - 1, fill=255)
    img.paste(body, (0, 0), mask)
    d = ImageDraw.Draw(img)
    d.rounded_rectangle((0, 0, w - 1, h - 1), radius=h // 2 - 1, outline=rim + (255,))
    d.line((h // 2, 2, w - h // 2, 2), fill=(255, 255, 255, 150))
    pa.text_centred(d, (0, 0, w, h), label, text_size, pa.WHITE + (255,), shadow=rim + (255,))
    return img


def digit_strip(cell, fill, edge, text_size):
    cw, ch = cell
    img = Image.new("RGBA", (cw * 10, ch), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    for n in range(10):
        box = (n * cw, 0, (n + 1) * cw, ch)
        for dx, dy in ((-1, 0), (1, 0), (0, -1), (0, 1), (-1, -1), (1, 1), (-1, 1), (1, -1)):
            pa.text_centred(d, (box[0] + dx, box[1] + dy, box[2] + dx, box[3] + dy), str(n), text_size,
                            edge + (255,))
        pa.text_centred(d, box, str(n), text_size, fill + (255,))
    return img


def time_back():
    w, h = SIZES["TIME_BACK"]
    img = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    d.ellipse((18, 0, 37, 8), fill=GOLD_RIM + (255,))          # the bell on top
    d.ellipse((2, 4, w - 3, h - 3), fill=skin.CAPTION_BOTTOM + (255,), outline=skin.CAPTION_RIM + (255,),
              width=2)
    d.ellipse((7, 9, w - 8, h - 8), fill=(72, 138, 214, 255), outline=GOLD + (255,), width=2)
    for a, b in (((28, 11), (28, 14)), ((28, h - 14), (28, h - 11)), ((9, 30), (12, 30)), ((w - 12, 30), (w - 9, 30))):
        d.line(a + b, fill=GOLD + (255,), width=2)
    return img


def arrows():
    w, h = SIZES["ARROW"]
    img = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    shapes = [
        [(3, 3), (13, 8), (3, 13)],    # right
        [(3, 3), (13, 3), (8, 13)],    # down
        [(13, 3), (3, 8), (13, 13)],   # left
        [(3, 13), (13, 13), (8, 3)],   # up
    ]
    for k, pts in enumerate(shapes):
        d.polygon([(x + 16 * k, y) for x, y in pts], fill=GOLD + (255,), outline=GOLD_RIM + (255,))
    return img


def scroll_back():
    """A gold frame with the caption's blue corners; the inside stays clear."""
    w, h = SIZES["Scroll_Msg_back"]
    img = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    d.rounded_rectangle((0, 0, w - 1, h - 1), radius=10, outline=skin.CAPTION_RIM + (255,), width=2)
    d.rounded_rectangle((3, 3, w - 4, h - 4), radius=8, outline=GOLD + (230,), width=1)
    for x, y in ((0, 0), (w - 18, 0), (0, h - 18), (w - 18, h - 18)):
        d.rounded_rectangle((x, y, x + 17, y + 17), radius=5, fill=skin.CAPTION_BOTTOM + (255,),
                            outline=skin.CAPTION_RIM + (255,))
        d.ellipse((x + 5, y + 5, x + 12, y + 12), fill=GOLD + (255,))
    return img


def rate_sign():
    w, h = SIZES["RATE"]
    img = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    d.line((w - 4, 2, 3, h - 3), fill=DIGIT_EDGE + (255,), width=5)
    d.line((w - 4, 2, 3, h - 3), fill=DIGIT_FILL + (255,), width=3)
    return img


def match_line_back():
    w, h = SIZES["MATCH_LINE_BACK"]
    img = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    body = skin.vgrad(w, h, (52, 86, 136), (24, 44, 80)).convert("RGBA")
    mask = Image.new("L", (w, h), 0)
    ImageDraw.Draw(mask).rounded_rectangle((0, 0, w - 1, h - 1), radius=10, fill=235)
    img.paste(body, (0, 0), mask)
    d = ImageDraw.Draw(img)
    band = skin.vgrad(w - 4, 30, skin.CAPTION_TOP, skin.CAPTION_BOTTOM).convert("RGBA")
    img.paste(band, (2, 2))
    d.rounded_rectangle((0, 0, w - 1, h - 1), radius=10, outline=skin.CAPTION_RIM + (255,), width=2)
    pa.text_centred(d, (0, 2, w, 32), "比赛报名", 14, pa.WHITE + (255,), shadow=skin.CAPTION_RIM + (255,))
    # The trough the status strip runs in.
    d.rectangle((4, 97, w - 5, 116), fill=(16, 28, 52, 255), outline=(90, 120, 170, 255))
    return img


def match_line_status():
    w, h = SIZES["MATCH_LINE_STATUS"]
    img = skin.vgrad(w, h, (96, 170, 240), (40, 110, 200)).convert("RGBA")
    d = ImageDraw.Draw(img)
    for x in range(-h, w, 20):
        d.polygon([(x, h), (x + 10, h), (x + 10 + h, 0), (x + h, 0)], fill=(120, 190, 250, 255))
    d.line((0, 0, w, 0), fill=(200, 230, 255, 255))
    return img


GIFT_COLOURS = [
    (214, 48, 40), (236, 120, 30), (230, 190, 30), (60, 170, 80), (40, 150, 190), (50, 100, 200),
    (130, 70, 190), (210, 70, 150), (160, 100, 60), (90, 90, 110), (200, 40, 90),
]


def gift(index):
    """A present box; every index its own colour, the odd ones with a bow,
    the even ones with a star on the lid."""
    w, h = GIFT
    colour = GIFT_COLOURS[index]
    dark = tuple(c * 3 // 5 for c in colour)
    img = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    d.rectangle((6, 16, w - 7, h - 3), fill=colour + (255,), outline=dark + (255,))
    d.rectangle((3, 10, w - 4, 17), fill=tuple(min(255, c + 40) for c in colour) + (255,), outline=dark + (255,))
    m = w // 2
    d.rectangle((m - 3, 10, m + 3, h - 3), fill=GOLD + (255,))
    if index % 2 == 0:
        d.ellipse((m - 13, 1, m - 1, 11), outline=GOLD + (255,), width=3)
        d.ellipse((m + 1, 1, m + 13, 11), outline=GOLD + (255,), width=3)
    else:
        d.polygon([(m, 0), (m + 3, 6), (m + 9, 6), (m + 4, 9), (m + 6, 15), (m, 11), (m - 6, 15), (m - 4, 9),
                   (m - 9, 6), (m - 3, 6)], fill=GOLD + (255,), outline=GOLD_RIM + (255,))
    pa.text_centred(d, (0, 20, w, h - 3), str(index + 1), 11, pa.WHITE + (255,), shadow=dark + (255,))
    return img


def pictures():
    """Name to picture, every one at its listed size."""
    pngs = {
        "READY": badge(SIZES["READY"], "准备", (150, 220, 120), (50, 150, 50), (30, 100, 30), 16),
        "USER_TIMER": digit_strip((15, 21), DIGIT_FILL, DIGIT_EDGE, 17),
        "TIME_BACK": time_back(),
        "ARROW": arrows(),
        "USER_TRUSTEESHIP": badge(SIZES["USER_TRUSTEESHIP"], "托管", (255, 214, 120), (230, 150, 30),
                                  (160, 100, 10), 12),
        "Scroll_Msg_back": scroll_back(),
        "RATE": rate_sign(),
        "RATE_MUMBER1": digit_strip((12, 20), DIGIT_FILL, DIGIT_EDGE, 15),
        "MATCH_LINE_BACK": match_line_back(),
        "MATCH_LINE_STATUS": match_line_status(),
    }
    for name, img in pngs.items():
        if img.size != SIZES[name]:
            raise SystemExit("%s is %s, wanted %s" % (name, img.size, SIZES[name]))
    for k in range(11):
        pngs["MOVE_GIFT%d" % (k + 1)] = gift(k)
    return pngs


def bitmaps():
    """Resource id to button strip (RGB, magenta key)."""
    looks = {8112: pa.ACTION_LOOKS, 8118: pa.RED_LOOKS}
    return {rid: pa.label_strip(MATCH_BUTTON[0], MATCH_BUTTON[1], 5, label, looks[rid], size=14).convert("RGB")
            for rid, label in BITMAPS.items()}
