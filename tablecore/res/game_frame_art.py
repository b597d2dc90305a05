"""The game frame's pictures, in the lobby's caption and frame colours.

PNG pieces (title height 36, borders 5):
  FRAME_TL 240 x 36 (emblem), FRAME_TM 8 x 36 (tiled), FRAME_TR 360 x 36,
  FRAME_LT / FRAME_RT 5 x 40, FRAME_LM / FRAME_RM 5 x 4 (tiled down),
  FRAME_BL / FRAME_BR 12 x 5, FRAME_BM 8 x 5 (tiled), FRAME_BR_RNG 16 x 5
  (where the side panel meets the bottom row).
  BT_OPTION, BT_SERVICE_CALL, BT_SPREAD: three frames of 56 x 22 (normal,
  hover, pressed) for the glass title buttons.
Bitmaps (five frames of 26 x 20, magenta outside the shape): 8100 close,
  8117 minimise, 8101 help.
"""
from PIL import Image, ImageDraw

import make_skin_art as skin
import plaza_art as pa

TITLE = 36
GLASS = (56, 22)
TITLE_BUTTON = (26, 20)


def caption(w, emblem=False):
    img = Image.new("RGB", (w, TITLE), skin.BACK_GROUND)
    img.paste(skin.vgrad(w, TITLE, (72, 138, 214), skin.CAPTION_BOTTOM), (0, 0))
    d = ImageDraw.Draw(img)
    d.line((0, 0, w - 1, 0), fill=skin.CAPTION_SHINE)
    d.line((0, TITLE - 1, w - 1, TITLE - 1), fill=skin.CAPTION_RIM)
    if emblem:
        d.rounded_rectangle((12, 7, 35, 30), radius=5, fill=(245, 248, 252), outline=(20, 70, 140))
        d.polygon([(23, 9), (33, 18), (23, 28), (14, 18)], fill=(214, 48, 40))
        d.polygon([(23, 12), (27, 16), (23, 17), (19, 16)], fill=(240, 120, 110))
    return img.convert("RGBA")


def caption_right():
    img = caption(360).convert("RGB")
    px = img.load()
    for x in range(360):
        for y in range(1, TITLE - 1):
            t = max(0.0, 1.0 - abs(x - 200) / 160.0) * max(0.0, 1.0 - y / 26.0) * 0.22
            px[x, y] = skin.lerp(px[x, y], (255, 255, 255), t)
    return img.convert("RGBA")


def side(h, flip=False):
    img = skin.frame_left(h)
    if flip:
        img = img.transpose(Image.FLIP_LEFT_RIGHT)
    return img.convert("RGBA")


def bottom(w):
    return skin.frame_bottom(w).convert("RGBA")


def corner(w, flip=False):
    img = skin.frame_corner_left(w)
    if flip:
        img = img.transpose(Image.FLIP_LEFT_RIGHT)
    return img.convert("RGBA")


def bottom_join():
    img = skin.frame_bottom(16)
    d = ImageDraw.Draw(img)
    d.line((7, 0, 8, 0), fill=skin.CAPTION_RIM)
    return img.convert("RGBA")


def glass(label):
    strip = pa.label_strip(GLASS[0], GLASS[1], 3, label, [pa.TAB_LOOKS[0], pa.TAB_LOOKS[3], pa.TAB_LOOKS[1]],
                           size=12)
    d = ImageDraw.Draw(strip)
    for k in range(3):
        pa.text_centred(d, (GLASS[0] * k + (1 if k == 2 else 0), 0, GLASS[0] * (k + 1), GLASS[1]), label, 12,
                        pa.WHITE)
    rgba = strip.convert("RGBA")
    px = rgba.load()
    for x in range(rgba.width):
        for y in range(rgba.height):
            if px[x, y][:3] == skin.KEY:
                px[x, y] = (0, 0, 0, 0)
    return rgba


def title_button(kind):
    fw, fh = TITLE_BUTTON
    img = Image.new("RGB", (fw * 5, fh), skin.KEY)
    states = skin.TITLE_STATES["close" if kind == "close" else "blue"]
    # five frames: normal, pressed, selected, hover, disabled
    order = [states[0], states[2], states[0], states[1], states[3]]
    for k, (top, bot) in enumerate(order):
        body = skin.rounded_body(fw - 2, fh, top, bot, (24, 60, 110) if k != 4 else (140, 140, 140), 5)
        x0 = fw * k
        img.paste(body, (x0 + 1, 0))
        d = ImageDraw.Draw(img)
        o = 1 if k == 1 else 0
        cx, cy = x0 + fw // 2 + o, fh // 2 + o
        g = (255, 255, 255) if k != 4 else (232, 232, 232)
        if kind == "close":
            for s in (-1, 0, 1):
                d.line((cx - 5 + s, cy - 5, cx + 5 + s, cy + 5), fill=g)
                d.line((cx - 5 + s, cy + 5, cx + 5 + s, cy - 5), fill=g)
        elif kind == "min":
            d.rectangle((cx - 6, cy + 3, cx + 6, cy + 5), fill=g)
        else:
            pa.text_centred(d, (x0, o, x0 + fw, fh + o), "?", 14, g)
    return img


def pictures():
    return {
        "FRAME_TL": caption(240, emblem=True),
        "FRAME_TM": caption(8),
        "FRAME_TR": caption_right(),
        "FRAME_LT": side(40),
        "FRAME_LM": side(4),
        "FRAME_RT": side(40, flip=True),
        "FRAME_RM": side(4, flip=True),
        "FRAME_BL": corner(12),
        "FRAME_BM": bottom(8),
        "FRAME_BR": corner(12, flip=True),
        "FRAME_BR_RNG": bottom_join(),
        "BT_OPTION": glass("设置"),
        "BT_SERVICE_CALL": glass("客服"),
        "BT_SPREAD": glass("推广"),
    }


def bitmaps():
    return {8100: title_button("close"), 8117: title_button("min"), 8101: title_button("help")}
