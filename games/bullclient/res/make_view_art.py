#!/usr/bin/env python3
"""Draws the ox game view's own pictures and writes the resource list that
BullView.rc includes.

Usage: make_view_art.py OUTPUT_FOLDER

PNG pictures (per-pixel alpha):
  BACK                780 x 698, the table: the banker's panel at the top
      (view x 234-553, y 10-62), the clock plate at (150, 146), the four
      betting areas 天 地 玄 黄 under the area windows, the history board at
      the bottom right (x 495-745, y 585-685) and the own panel at the
      bottom (x 346-675, y 629-689)
  CARD_TYPE           90 x 360: twelve rows of 30, the hand types by display
      index (无牛, 牛一 .. 牛九, 牛牛; the last row left empty)
  CARD_TYPE_ANI       five frames of 110 x 50: a flash that opens and fades
  TIMER_NUM           ten digits of 18 x 26
  WAIT_TAG            three cells of 52 x 24: 空闲, 下注, 开牌
  WIN_FLAGS           four cells of 22 x 22: won, won with own bet, lost,
      lost with own bet
  AREA_SHADOW         160 x 100, the glow under the area the mouse is over
  ME_BANKER, CHANGE_BANKER, NO_BANKER  300 x 64 notices
  BT_APPLY_BANKER, BT_CANCEL_APPLY, BT_CANCEL_BANKER  five frames of 86 x 30
  BT_SCORE_MOVE_L, BT_SCORE_MOVE_R     five frames of 22 x 22
Everything is drawn here in the lobby's colours; nothing comes from elsewhere.
"""
import os
import sys

from PIL import Image, ImageDraw

HERE = os.path.dirname(os.path.abspath(__file__))
sys.dont_write_bytecode = True
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "..", "..", "controls", "res"))
sys.path.insert(0, os.path.join(HERE, "..", "..", "..", "components", "hallres", "res"))
import make_skin_art as skin  # noqa: E402  the skin's colours and shapes
import plaza_art as pa  # noqa: E402  fonts
import make_bull_widget_art as widgets  # noqa: E402  outlined text and cells

VIEW = (780, 698)
WHITE = (255, 255, 255)
GOLD = (255, 214, 90)
FELT_TOP = (24, 92, 70)
FELT_BOTTOM = (10, 54, 44)
# The areas' places on the table (the shadows' bases of the view); their
# names come with the area windows over them.
AREAS = [((258, 185), "天"), ((353, 274), "地"), ((498, 279), "玄"), ((588, 185), "黄")]
AREA_SIZE = (150, 90)
TYPE_NAMES = ["无牛", "牛一", "牛二", "牛三", "牛四", "牛五", "牛六", "牛七", "牛八", "牛九", "牛牛", ""]
outlined = widgets.outlined


def rounded(img, box, top, bottom, rim, radius=8, alpha=255):
    l, t, r, b = box
    w, h = r - l, b - t
    body = skin.vgrad(w, h, top, bottom).convert("RGBA")
    mask = Image.new("L", (w, h), 0)
    ImageDraw.Draw(mask).rounded_rectangle((0, 0, w - 1, h - 1), radius=radius, fill=alpha)
    img.paste(body, (l, t), mask)
    if rim is not None:
        ImageDraw.Draw(img, "RGBA").rounded_rectangle((l, t, r - 1, b - 1), radius=radius, outline=rim + (255,))


def back():
    w, h = VIEW
    img = skin.vgrad(w, h, (16, 40, 64), (8, 20, 36)).convert("RGB")
    d = ImageDraw.Draw(img, "RGBA")  # opaque: translucent fills blend with the table
    # The felt: an oval table.
    felt = skin.vgrad(w - 40, h - 150, FELT_TOP, FELT_BOTTOM).convert("RGBA")
    mask = Image.new("L", felt.size, 0)
    ImageDraw.Draw(mask).ellipse((0, 0, felt.size[0] - 1, felt.size[1] - 1), fill=255)
    img.paste(felt.convert("RGB"), (20, 70), mask)
    d.ellipse((20, 70, w - 21, h - 81), outline=(190, 150, 60, 255), width=4)
    d.ellipse((30, 80, w - 31, h - 91), outline=(60, 130, 100, 255), width=1)
    # The banker's panel.
    rounded(img, (226, 6, 560, 66), skin.CAPTION_TOP, skin.CAPTION_BOTTOM, skin.CAPTION_RIM, 10, 230)
    d.rectangle((233, 9, 284, 60), outline=GOLD + (255,))
    for y, t in ((12, "庄家"), (29, "财富"), (46, "成绩")):
        outlined(d, (288, y, 324, y + 15), t, 12, GOLD, (40, 30, 0))
    for y, t in ((12, "局数"), (27, "魅力")):
        outlined(d, (440, y, 476, y + 15), t, 12, GOLD, (40, 30, 0))
    # The clock plate.
    rounded(img, (148, 144, 250, 184), (40, 64, 96), (20, 34, 56), (120, 150, 190), 8, 220)
    # The areas.
    for (x, y), name in AREAS:
        box = (x, y, x + AREA_SIZE[0], y + AREA_SIZE[1])
        d.rounded_rectangle(box, radius=14, fill=(255, 255, 255, 22), outline=(230, 200, 110, 255), width=2)
        d.line((x + 20, y + AREA_SIZE[1] - 12, x + AREA_SIZE[0] - 20, y + AREA_SIZE[1] - 12),
               fill=(200, 170, 90, 255))
    # Where the banker's hand lies.
    d.rounded_rectangle((w // 2 - 110, 78, w // 2 + 110, 178), radius=10, outline=(120, 170, 140, 255))
    # The history board.
    rounded(img, (w - 292, h - 120, w - 30, h - 10), (22, 40, 66), (12, 22, 40), (100, 130, 170), 8, 230)
    for k, name in enumerate(("天", "地", "玄", "黄")):
        outlined(d, (w - 306 + 4, h - 113 + 25 * k, w - 290, h - 113 + 25 * k + 22), name, 12, GOLD, (40, 30, 0))
    # The own panel.
    rounded(img, (346, 629, 676, 690), skin.CAPTION_TOP, skin.CAPTION_BOTTOM, skin.CAPTION_RIM, 10, 230)
    d.rectangle((350, 633, 400, 683), outline=GOLD + (255,))
    for x, y, t in ((404, 635, "昵称"), (404, 652, "财富"), (404, 669, "成绩"), (550, 650, "魅力")):
        outlined(d, (x, y, x + 36, y + 15), t, 12, GOLD, (40, 30, 0))
    return img.convert("RGBA")


def card_type():
    cw, ch = 90, 30
    img = Image.new("RGBA", (cw, ch * len(TYPE_NAMES)), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    for n, t in enumerate(TYPE_NAMES):
        if not t:
            continue
        top = n * ch
        fill = (255, 220, 80) if n >= 10 else ((200, 210, 230) if n == 0 else (255, 255, 255))
        d.rounded_rectangle((2, top + 2, cw - 3, top + ch - 3), radius=8, fill=(20, 30, 50, 200),
                            outline=fill + (255,))
        outlined(d, (0, top, cw, top + ch), t, 18, fill, (80, 30, 0))
    return img


def card_type_ani():
    fw, fh = 110, 50
    img = Image.new("RGBA", (fw * 5, fh), (0, 0, 0, 0))
    for f in range(5):
        frame = Image.new("RGBA", (fw, fh), (0, 0, 0, 0))
        d = ImageDraw.Draw(frame)
        grow = (f + 1) / 5.0
        alpha = int(230 * (1.0 - f / 5.0)) + 25
        rx, ry = int(fw / 2 * grow), int(fh / 2 * grow)
        for k in range(4, 0, -1):
            a = alpha * k // 5
            d.ellipse((fw // 2 - rx * k // 4, fh // 2 - ry * k // 4, fw // 2 + rx * k // 4, fh // 2 + ry * k // 4),
                      fill=(255, 230, 120, a))
        img.alpha_composite(frame, (f * fw, 0))
    return img


def timer_num():
    return widgets.cells([str(n) for n in range(10)], (18, 26), 22, (255, 236, 120), (90, 40, 0))


def wait_tag():
    return widgets.cells(["空闲", "下注", "开牌"], (52, 24), 16, WHITE, (20, 40, 80))


def win_flags():
    c = 22
    img = Image.new("RGBA", (c * 4, c), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    looks = [((210, 60, 50), False), ((210, 60, 50), True), ((60, 110, 200), False), ((60, 110, 200), True)]
    for n, (colour, own) in enumerate(looks):
        x = n * c
        d.ellipse((x + 1, 1, x + c - 2, c - 2), fill=colour + (255,), outline=WHITE + (255,))
        outlined(d, (x, 0, x + c, c), "胜" if n < 2 else "负", 12, WHITE, (20, 20, 20))
        if own:
            d.ellipse((x + c - 9, 0, x + c - 1, 8), fill=GOLD + (255,), outline=(90, 60, 0, 255))
    return img


def area_shadow():
    w, h = 160, 100
    img = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    for k in range(6):
        d.rounded_rectangle((k, k, w - 1 - k, h - 1 - k), radius=16, outline=(255, 220, 90, 40 + 30 * k), width=1)
    d.rounded_rectangle((6, 6, w - 7, h - 7), radius=14, fill=(255, 230, 120, 60))
    return img


def notice(text):
    w, h = 300, 64
    img = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    rounded(img, (0, 0, w, h), (60, 40, 10), (120, 70, 10), GOLD, 14, 235)
    outlined(ImageDraw.Draw(img), (0, 0, w, h), text, 26, (255, 236, 160), (70, 30, 0))
    return img


def text_button(text):
    fw, fh = 86, 30
    img = Image.new("RGBA", (fw * 5, fh), (0, 0, 0, 0))
    looks = [((250, 200, 80), (200, 120, 20)), ((200, 140, 40), (160, 90, 10)), ((250, 210, 100), (210, 130, 30)),
             ((255, 225, 130), (225, 150, 40)), ((160, 160, 160), (110, 110, 110))]
    for f, (top, bottom) in enumerate(looks):
        frame = Image.new("RGBA", (fw, fh), (0, 0, 0, 0))
        rounded(frame, (0, 0, fw, fh), top, bottom, (110, 60, 0) if f != 4 else (80, 80, 80), 8)
        dy = 1 if f == 1 else 0
        outlined(ImageDraw.Draw(frame), (0, dy, fw, fh + dy), text, 14, WHITE if f != 4 else (210, 210, 210),
                 (100, 50, 0) if f != 4 else (60, 60, 60))
        img.alpha_composite(frame, (f * fw, 0))
    return img


def arrow_button(left):
    c = 22
    img = Image.new("RGBA", (c * 5, c), (0, 0, 0, 0))
    for f in range(5):
        frame = Image.new("RGBA", (c, c), (0, 0, 0, 0))
        top, bottom = ((150, 150, 150), (100, 100, 100)) if f == 4 else (skin.CAPTION_TOP, skin.CAPTION_BOTTOM)
        if f == 3:
            top = tuple(min(255, v + 40) for v in top)
        rounded(frame, (0, 0, c, c), top, bottom, (200, 210, 230), 5)
        d = ImageDraw.Draw(frame)
        o = 1 if f == 1 else 0
        pts = [(14 + o, 5 + o), (14 + o, 17 + o), (7 + o, 11 + o)] if left else \
            [(8 + o, 5 + o), (8 + o, 17 + o), (15 + o, 11 + o)]
        d.polygon(pts, fill=(WHITE if f != 4 else (200, 200, 200)) + (255,))
        img.alpha_composite(frame, (f * c, 0))
    return img


def main():
    if len(sys.argv) != 2:
        raise SystemExit(__doc__)
    out_dir = sys.argv[1]
    os.makedirs(out_dir, exist_ok=True)
    pictures = {
        "CARD_TYPE": card_type(),
        "CARD_TYPE_ANI": card_type_ani(),
        "BACK": back(),
        "TIMER_NUM": timer_num(),
        "WAIT_TAG": wait_tag(),
        "WIN_FLAGS": win_flags(),
        "AREA_SHADOW": area_shadow(),
        "ME_BANKER": notice("您已成为庄家"),
        "CHANGE_BANKER": notice("轮换庄家"),
        "NO_BANKER": notice("无人坐庄"),
        "BT_APPLY_BANKER": text_button("申请上庄"),
        "BT_CANCEL_APPLY": text_button("取消申请"),
        "BT_CANCEL_BANKER": text_button("我要下庄"),
        "BT_SCORE_MOVE_L": arrow_button(True),
        "BT_SCORE_MOVE_R": arrow_button(False),
    }
    lines = ["// Drawn by make_view_art.py."]
    lines += widgets.png_lines(out_dir, pictures)
    with open(os.path.join(out_dir, "bull_view_art.rc"), "w", encoding="utf-8") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
