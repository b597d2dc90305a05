#!/usr/bin/env python3
"""Draws the pictures of TileClient's game view, in the lobby's colours.

Usage: make_view_art.py OUTPUT_FOLDER

Bitmaps (24 bits, magenta 0xFF00FF outside a button's shape):
  BMP_164  start, 5 frames of 104 x 40       BMP_166  win, 5 x 64 x 36
  BMP_172  pass, 5 x 64 x 36                 BMP_179  listen, 5 x 64 x 36
  BMP_190  trustee off "托管", 5 x 72 x 28    BMP_192  trustee on "取消托管"
  BMP_195  present, 5 x 26 x 26              BMP_212  score panel's "继续", 5 x 80 x 30
  BMP_258  voice set (second), 5 x 40 x 28   BMP_259  voice set (first)
  BMP_260  phrase, 5 x 30 x 28
  BMP_205  dice strip A (blue pips), 21 frames of 40 x 40: 0-5 the faces
           1-6, 6-20 tumbling; BMP_257 dice strip B (red pips)
  BMP_215  the table, 1024 x 768, drawn centred (the 780 x 698 view sees
           its middle)
PNG pictures (per-pixel alpha):
  DRAW_WIND 84 x 120 (4 rows: the round winds), USER_INFO_X 164 x 124 and
  USER_INFO_Y 280 x 70 (two halves: normal, the clock's chair), END_VIEW_FILL
  8 x 8, ACTION_BACK 74 x 92, USER_READY 56 x 28, USER_FLAG 5 x 28 x 28
  (东 南 西 北, 庄), WAIT_TIP 220 x 34, OUT_CARD_TIP 220 x 34, LISTEN_FLAG_H
  44 x 36, LISTEN_FLAG_V 36 x 44, FLAG_TRUSTEE 40 x 20, FLAG_OFFLINE 40 x 20,
  CONTROL_TOP/MID/BOTTOM 230 x 12 / 46 / 68 (the win, listen and pass
  buttons stand on the bottom piece), ACTION_EXPLAIN 3 x 40 x 36 (吃 碰 杠),
  CONTROL_HOVER 220 x 46, HUANG_ZHUANG 10 x 240 x 100,
  ACTION_OPERATE 10 x 7 frames of 120 x 80 (rows: 吃 碰 杠 听 胡 自摸 补花),
  MAGIC_HINT_BACK 164 x 100.
CURSOR_147.cur: the option rows' hand cursor.
Everything is drawn here; nothing comes from elsewhere.
"""
import os
import random
import sys

from PIL import Image, ImageDraw, ImageFilter

HERE = os.path.dirname(os.path.abspath(__file__))
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(HERE, "..", "..", "..", "controls", "res"))
sys.path.insert(0, os.path.join(HERE, "..", "..", "..", "components", "hallres", "res"))
import make_skin_art as skin  # noqa: E402  the skin's colours and shapes
import plaza_art as pa  # noqa: E402  fonts

KEY = skin.KEY
VIEW_W, VIEW_H = 780, 698
BACK_W, BACK_H = 1024, 768
GOLD = (250, 214, 90)
GOLD_DARK = (150, 100, 20)
FELT_TOP = (36, 112, 96)
FELT_BOTTOM = (18, 76, 70)
WHITE = (255, 255, 255)
INK = (20, 40, 72)

# (top, bottom, border) of the five button frames: normal, pressed, focus,
# hover, disabled, on the skin's caption blue.
BUTTON_LOOKS = [
    (skin.CAPTION_TOP, skin.CAPTION_BOTTOM, skin.CAPTION_RIM),
    (skin.CAPTION_BOTTOM, skin.CAPTION_TOP, skin.CAPTION_RIM),
    (skin.CAPTION_TOP, skin.CAPTION_BOTTOM, GOLD_DARK),
    (skin.CAPTION_SHINE, skin.CAPTION_TOP, skin.MENU_SELECT_BORDER),
    ((170, 176, 186), (130, 136, 148), (100, 104, 112)),
]
GOLD_LOOKS = [
    ((255, 230, 130), (226, 160, 40), GOLD_DARK),
    ((226, 160, 40), (255, 230, 130), GOLD_DARK),
    ((255, 230, 130), (226, 160, 40), skin.CAPTION_RIM),
    ((255, 244, 180), (240, 186, 70), (190, 120, 20)),
    ((200, 196, 186), (160, 156, 146), (120, 116, 110)),
]


def button_strip(fw, h, text, size, looks=BUTTON_LOOKS, radius=8):
    img = Image.new("RGB", (fw * 5, h), KEY)
    for k, (top, bottom, border) in enumerate(looks):
        body = skin.rounded_body(fw, h, top, bottom, border, radius)
        d = ImageDraw.Draw(body)
        fill = (210, 210, 210) if k == 4 else WHITE
        shadow = None if k == 4 else skin.CAPTION_RIM
        dy = 1 if k == 1 else 0
        pa.text_centred(d, (0, dy, fw, h + dy), text, size, fill, shadow=shadow)
        img.paste(body, (fw * k, 0))
    return img


def present_strip():
    fw = 26
    img = Image.new("RGB", (fw * 5, fw), KEY)
    for k, (top, bottom, border) in enumerate(GOLD_LOOKS):
        body = skin.rounded_body(fw, fw, top, bottom, border, 6)
        d = ImageDraw.Draw(body)
        ribbon = (150, 150, 150) if k == 4 else (200, 30, 40)
        d.rectangle((5, 10, 20, 21), fill=(250, 250, 250) if k != 4 else (210, 210, 210), outline=ribbon)
        d.rectangle((12, 10, 13, 21), fill=ribbon)
        d.rectangle((4, 7, 21, 10), fill=ribbon)
        d.ellipse((7, 3, 12, 8), outline=ribbon, width=2)
        d.ellipse((13, 3, 18, 8), outline=ribbon, width=2)
        img.paste(body, (fw * k, 0))
    return img


# Pip places of a die face on a 3 x 3 grid.
PIPS = {1: [(1, 1)], 2: [(0, 0), (2, 2)], 3: [(0, 0), (1, 1), (2, 2)], 4: [(0, 0), (2, 0), (0, 2), (2, 2)],
        5: [(0, 0), (2, 0), (1, 1), (0, 2), (2, 2)], 6: [(0, 0), (2, 0), (0, 1), (2, 1), (0, 2), (2, 2)]}
DIE = 40


def die_face(value, pip, angle):
    ss = 4
    big = Image.new("RGBA", (DIE * ss, DIE * ss), (0, 0, 0, 0))
    d = ImageDraw.Draw(big)
    m = 3 * ss
    d.rounded_rectangle((m, m, DIE * ss - m, DIE * ss - m), radius=7 * ss, fill=(252, 250, 244, 255),
                        outline=(120, 120, 130, 255), width=ss)
    inner = DIE * ss - 2 * m
    step = inner / 4
    for gx, gy in PIPS[value]:
        cx = m + step * (gx + 1)
        cy = m + step * (gy + 1)
        r = (5 if value == 1 else 3.4) * ss
        colour = (200, 30, 40) if value in (1, 4) else pip
        d.ellipse((cx - r, cy - r, cx + r, cy + r), fill=colour + (255,))
    if angle:
        big = big.rotate(angle, resample=Image.BICUBIC)
    small = big.resize((DIE, DIE), Image.LANCZOS)
    out = Image.new("RGB", (DIE, DIE), KEY)
    # Hard alpha so the key colour stays exact.
    mask = small.split()[3].point(lambda a: 255 if a >= 128 else 0)
    out.paste(small.convert("RGB"), (0, 0), mask)
    return out


def dice_strip(pip, seed):
    rnd = random.Random(seed)
    img = Image.new("RGB", (DIE * 21, DIE), KEY)
    for k in range(21):
        if k < 6:
            face = die_face(k + 1, pip, 0)
        else:
            face = die_face(rnd.randint(1, 6), pip, (k - 5) * 24)
        img.paste(face, (DIE * k, 0))
    return img


def table_background():
    # Larger than the 780 x 698 view: drawn centred, it also covers a view
    # widened by the frame; no rim, so any centred crop looks the same.
    img = skin.vgrad(BACK_W, BACK_H, FELT_TOP, FELT_BOTTOM)
    ox, oy = (BACK_W - VIEW_W) // 2, (BACK_H - VIEW_H) // 2
    glow = Image.new("L", (BACK_W, BACK_H), 0)
    ImageDraw.Draw(glow).ellipse((ox + 110, oy + 90, ox + VIEW_W - 110, oy + VIEW_H - 150), fill=70)
    glow = glow.filter(ImageFilter.GaussianBlur(60))
    img = Image.composite(Image.new("RGB", (BACK_W, BACK_H), (70, 150, 130)), img, glow)
    d = ImageDraw.Draw(img)
    d.rounded_rectangle((ox + 200, oy + 170, ox + 580, oy + 470), radius=30, outline=(60, 140, 120), width=2)
    return img


def rgba(w, h):
    return Image.new("RGBA", (w, h), (0, 0, 0, 0))


def panel(w, h, top, bottom, rim, radius=8, alpha=230):
    img = rgba(w, h)
    body = skin.vgrad(w, h, top, bottom).convert("RGBA")
    body.putalpha(alpha)
    mask = Image.new("L", (w, h), 0)
    ImageDraw.Draw(mask).rounded_rectangle((0, 0, w - 1, h - 1), radius=radius, fill=255)
    img.paste(body, (0, 0), mask)
    ImageDraw.Draw(img).rounded_rectangle((0, 0, w - 1, h - 1), radius=radius, outline=rim + (255,))
    return img


def outlined(d, box, text, size, fill, rim):
    l, t, r, b = box
    for dx, dy in ((-1, 0), (1, 0), (0, -1), (0, 1), (-1, -1), (1, 1), (-1, 1), (1, -1)):
        pa.text_centred(d, (l + dx, t + dy, r + dx, b + dy), text, size, rim)
    pa.text_centred(d, box, text, size, fill)


def draw_wind():
    w, h = 84, 30
    img = rgba(w, h * 4)
    for k, name in enumerate(["东风圈", "南风圈", "西风圈", "北风圈"]):
        p = panel(w, h - 2, (70, 130, 210), (30, 80, 160), skin.CAPTION_RIM, 6)
        outlined(ImageDraw.Draw(p), (0, 0, w, h - 2), name, 16, GOLD, (60, 30, 0, 255))
        img.paste(p, (0, h * k + 1), p)
    return img


def user_info(w, h):
    img = rgba(w * 2, h)
    a = panel(w, h, (44, 74, 120), (22, 44, 80), (120, 160, 210), 8, 200)
    b = panel(w, h, (90, 150, 230), (40, 90, 180), GOLD, 8, 230)
    ImageDraw.Draw(b).rounded_rectangle((1, 1, w - 2, h - 2), radius=7, outline=GOLD + (255,))
    img.paste(a, (0, 0), a)
    img.paste(b, (w, 0), b)
    return img


def tip(text):
    img = panel(220, 34, (255, 246, 200), (246, 214, 120), GOLD_DARK, 10, 235)
    pa.text_centred(ImageDraw.Draw(img), (0, 0, 220, 34), text, 16, (120, 60, 0, 255))
    return img


def listen_flag(w, h):
    img = panel(w, h, (250, 120, 90), (200, 40, 30), (120, 10, 10), 8, 240)
    outlined(ImageDraw.Draw(img), (0, 0, w, h), "听", 22, WHITE, (120, 10, 10, 255))
    return img


def small_flag(text, top, bottom):
    img = panel(40, 20, top, bottom, (60, 60, 60), 5, 240)
    pa.text_centred(ImageDraw.Draw(img), (0, 0, 40, 20), text, 12, WHITE + (255,))
    return img


def user_flag():
    f = 28
    img = rgba(f * 5, f)
    for k, name in enumerate(["东", "南", "西", "北", "庄"]):
        if k == 4:
            p = panel(f, f, (255, 120, 80), (200, 30, 20), (110, 0, 0), 14, 255)
        else:
            p = panel(f, f, (110, 170, 240), (40, 90, 180), skin.CAPTION_RIM, 14, 255)
        outlined(ImageDraw.Draw(p), (0, 0, f, f), name, 16, WHITE, (20, 20, 60, 255))
        img.paste(p, (f * k, 0), p)
    return img


LIST_W = 230


def control_piece(h, top_edge, bottom_edge):
    img = rgba(LIST_W, h)
    body = skin.vgrad(LIST_W, h, (248, 244, 228), (236, 228, 200)).convert("RGBA")
    body.putalpha(240)
    img.paste(body, (0, 0))
    d = ImageDraw.Draw(img)
    rim = GOLD_DARK + (255,)
    d.line((0, 0, 0, h - 1), fill=rim)
    d.line((LIST_W - 1, 0, LIST_W - 1, h - 1), fill=rim)
    if top_edge:
        img = rgba(LIST_W, h)
        p = panel(LIST_W, h + 10, (255, 236, 150), (236, 228, 200), GOLD_DARK, 6, 240)
        img.paste(p.crop((0, 0, LIST_W, h)), (0, 0))
    if bottom_edge:
        img = rgba(LIST_W, h)
        p = panel(LIST_W, h + 10, (236, 228, 200), (214, 190, 130), GOLD_DARK, 6, 240)
        img.paste(p.crop((0, 10, LIST_W, h + 10)), (0, 0))
        ImageDraw.Draw(img).line((8, 2, LIST_W - 9, 2), fill=(200, 170, 100, 255))
    return img


def control_mid():
    img = control_piece(46, False, False)
    ImageDraw.Draw(img).line((8, 45, LIST_W - 9, 45), fill=(210, 190, 140, 255))
    return img


def action_explain():
    f = 40
    img = rgba(f * 3, 36)
    for k, name in enumerate(["吃", "碰", "杠"]):
        p = panel(f - 4, 32, (90, 150, 230), (30, 80, 170), skin.CAPTION_RIM, 6, 255)
        outlined(ImageDraw.Draw(p), (0, 0, f - 4, 32), name, 18, WHITE, (10, 30, 80, 255))
        img.paste(p, (f * k + 2, 2), p)
    return img


def control_hover():
    img = rgba(LIST_W - 10, 46)
    d = ImageDraw.Draw(img)
    d.rounded_rectangle((0, 5, LIST_W - 11, 45), radius=6, fill=(255, 210, 60, 70), outline=(230, 140, 0, 255), width=2)
    return img


def huang_zhuang():
    fw, fh = 240, 100
    img = rgba(fw * 10, fh)
    for k in range(10):
        t = min(1.0, (k + 1) / 5.0)
        size = int(30 + 34 * t)
        alpha = int(90 + 165 * t)
        p = panel(int(fw * (0.5 + 0.5 * t)), int(fh * (0.5 + 0.5 * t)), (120, 110, 100), (60, 50, 40),
                  (200, 180, 120), 14, int(alpha * 0.85))
        fr = rgba(fw, fh)
        fr.paste(p, ((fw - p.width) // 2, (fh - p.height) // 2), p)
        outlined(ImageDraw.Draw(fr), (0, 0, fw, fh), "荒庄", size, (255, 240, 200, alpha), (80, 40, 0, alpha))
        img.paste(fr, (fw * k, 0), fr)
    return img


OPERATE_ROWS = ["吃", "碰", "杠", "听", "胡", "自摸", "补花"]
OPERATE_COLOURS = [(60, 160, 60), (40, 110, 210), (150, 60, 190), (220, 110, 20), (210, 30, 30), (230, 40, 60),
                   (40, 150, 160)]


def action_operate():
    fw, fh = 120, 80
    img = rgba(fw * 10, fh * 7)
    for r, (name, colour) in enumerate(zip(OPERATE_ROWS, OPERATE_COLOURS)):
        for k in range(10):
            grow = min(1.0, 0.55 + 0.15 * k)
            fade = 1.0 if k < 7 else 1.0 - (k - 6) * 0.22
            alpha = int(255 * fade)
            w, h = int(fw * 0.9 * grow), int(fh * 0.9 * grow)
            dark = tuple(max(0, c - 80) for c in colour)
            p = panel(w, h, tuple(min(255, c + 60) for c in colour), colour, dark, 16, int(230 * fade))
            fr = rgba(fw, fh)
            fr.paste(p, ((fw - w) // 2, (fh - h) // 2), p)
            size = int((34 if len(name) == 1 else 26) * grow)
            outlined(ImageDraw.Draw(fr), (0, 0, fw, fh), name, size, (255, 255, 255, alpha), dark + (alpha,))
            img.paste(fr, (fw * k, fh * r), fr)
    return img


def magic_hint_back():
    img = panel(164, 100, (40, 70, 120), (20, 40, 80), GOLD, 10, 200)
    d = ImageDraw.Draw(img)
    pa.text_centred(d, (4, 2, 84, 22), "翻牌", 13, GOLD + (255,))
    pa.text_centred(d, (84, 2, 160, 22), "财神", 13, GOLD + (255,))
    return img


def main():
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)

    def bmp(n, img):
        img.save(os.path.join(out, "BMP_%d.bmp" % n))

    def png(name, img):
        img.save(os.path.join(out, name + ".png"))

    bmp(164, button_strip(104, 40, "开 始", 20, GOLD_LOOKS, 12))
    bmp(166, button_strip(64, 36, "胡", 20, GOLD_LOOKS))
    bmp(172, button_strip(64, 36, "过", 20))
    bmp(179, button_strip(64, 36, "听", 20))
    bmp(190, button_strip(72, 28, "托管", 14))
    bmp(192, button_strip(72, 28, "取消托管", 13, GOLD_LOOKS))
    bmp(195, present_strip())
    bmp(212, button_strip(80, 30, "继续", 16, GOLD_LOOKS))
    bmp(258, button_strip(40, 28, "粤", 14))
    bmp(259, button_strip(40, 28, "普", 14))
    bmp(260, button_strip(30, 28, "语", 13))
    bmp(205, dice_strip((30, 60, 160), 5))
    bmp(257, dice_strip((20, 120, 60), 7))
    bmp(215, table_background())

    png("DRAW_WIND", draw_wind())
    png("USER_INFO_X", user_info(82, 124))
    png("USER_INFO_Y", user_info(140, 70))
    fill = Image.new("RGBA", (8, 8), (8, 20, 40, 150))
    png("END_VIEW_FILL", fill)
    png("ACTION_BACK", panel(74, 92, (255, 244, 190), (236, 200, 100), GOLD_DARK, 10, 235))
    ready = panel(56, 28, (130, 220, 110), (40, 150, 40), (20, 90, 20), 8, 245)
    outlined(ImageDraw.Draw(ready), (0, 0, 56, 28), "准备", 16, WHITE, (10, 70, 10, 255))
    png("USER_READY", ready)
    png("USER_FLAG", user_flag())
    png("WAIT_TIP", tip("等待其他玩家操作"))
    png("OUT_CARD_TIP", tip("请您出牌"))
    png("LISTEN_FLAG_H", listen_flag(44, 36))
    png("LISTEN_FLAG_V", listen_flag(36, 44))
    png("FLAG_TRUSTEE", small_flag("托管", (250, 170, 60), (210, 110, 20)))
    png("FLAG_OFFLINE", small_flag("掉线", (170, 170, 170), (110, 110, 110)))
    png("CONTROL_TOP", control_piece(12, True, False))
    png("CONTROL_MID", control_mid())
    png("CONTROL_BOTTOM", control_piece(68, False, True))
    png("ACTION_EXPLAIN", action_explain())
    png("CONTROL_HOVER", control_hover())
    png("HUANG_ZHUANG", huang_zhuang())
    png("ACTION_OPERATE", action_operate())
    png("MAGIC_HINT_BACK", magic_hint_back())
    skin.write_cursor(os.path.join(out, "CURSOR_147.cur"))


if __name__ == "__main__":
    main()
