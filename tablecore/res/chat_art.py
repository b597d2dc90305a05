"""The chat control's pictures (PNG, per-pixel alpha), in the skin's colours.

Sizes fit the games' panels (230 wide):
  BT_EXPRESS, BT_COLOR, BT_CLEAR, BT_BUGLE  three frames of 22 x 22
  EDIT_BUTTON    five frames of 16 x 16, the phrase button inside the input
  BT_SEND_CHAT   five frames of 44 x 20
  EDIT_BACK      120 x 20, the input
  COMBO_BKGRND   58 x 20, COMBO_BTN five frames of 11 x 8
  TAB_BTN        five frames of 70 x 24; TAB_TL, TAB_TM, TAB_TR 2 x 24;
                 TAB_BG 230 x 120 (the tab control is 230 x 168)
  HEADER_BACK, HEADER_LINE  the player list's header
  SB_*           the scroll bars, vertical and horizontal
"""
from PIL import Image, ImageDraw

import make_skin_art as skin
import plaza_art as pa

ICON = (22, 22)
SEND = (44, 20)
EDIT = (120, 20)
COMBO = (58, 20)
TAB = (70, 24)
TAB_END = (2, 24)
TAB_BACK = (230, 120)

INK = (30, 60, 110)


def keyed(img):
    """Magenta becomes transparent."""
    img = img.convert("RGBA")
    px = img.load()
    for y in range(img.size[1]):
        for x in range(img.size[0]):
            if px[x, y][:3] == skin.KEY:
                px[x, y] = (0, 0, 0, 0)
    return img


def icon_strip(glyph):
    fw, fh = ICON
    img = Image.new("RGB", (fw * 3, fh), skin.KEY)
    for k, (top, bottom, border, ink) in enumerate(skin.SCROLL_LOOKS):
        img.paste(skin.rounded_body(fw, fh, top, bottom, border, 4), (fw * k, 0))
        glyph(ImageDraw.Draw(img), fw * k + (1 if k == 2 else 0), 1 if k == 2 else 0, ink)
    return keyed(img)


def colour_glyph(d, x, y, ink):
    for i, c in enumerate(((220, 40, 40), (40, 170, 60), (40, 90, 220))):
        d.rectangle((x + 5 + i * 4, y + 6, x + 8 + i * 4, y + 15), fill=c)


def face_glyph(d, x, y, ink):
    d.ellipse((x + 4, y + 4, x + 17, y + 17), fill=(250, 210, 70), outline=(170, 120, 20))
    d.point((x + 8, y + 9), fill=ink)
    d.point((x + 13, y + 9), fill=ink)
    d.arc((x + 7, y + 8, x + 14, y + 15), 20, 160, fill=ink)


def clear_glyph(d, x, y, ink):
    d.line((x + 6, y + 6, x + 15, y + 15), fill=(200, 40, 40), width=2)
    d.line((x + 15, y + 6, x + 6, y + 15), fill=(200, 40, 40), width=2)


def bugle_glyph(d, x, y, ink):
    d.polygon([(x + 5, y + 9), (x + 9, y + 9), (x + 16, y + 5), (x + 16, y + 17), (x + 9, y + 13), (x + 5, y + 13)],
              fill=(230, 150, 30), outline=(150, 90, 10))


def edit_button():
    fw = 16
    img = Image.new("RGB", (fw * 5, fw), skin.KEY)
    for k in range(5):
        top, bottom, border, ink = pa.BUTTON_LOOKS[k % len(pa.BUTTON_LOOKS)]
        img.paste(skin.rounded_body(fw, fw, top, bottom, border, 3), (fw * k, 0))
        d = ImageDraw.Draw(img)
        for i in range(3):
            d.line((fw * k + 4, 5 + i * 3, fw * k + 11, 5 + i * 3), fill=ink)
    return keyed(img)


def edit_back():
    """Dark enough for the input's white text."""
    w, h = EDIT
    img = skin.vgrad(w, h, pa.HEAD_TOP, pa.HEAD_BOTTOM)
    ImageDraw.Draw(img).rectangle((0, 0, w - 1, h - 1), outline=(30, 60, 110))
    return img.convert("RGBA")


def combo_back():
    w, h = COMBO
    img = skin.vgrad(w, h, (255, 255, 255), skin.COMBO_FRAME)
    ImageDraw.Draw(img).rectangle((0, 0, w - 1, h - 1), outline=pa.PANEL_RIM)
    return img.convert("RGBA")


def tab_strip():
    fw, fh = TAB
    img = Image.new("RGB", (fw * 5, fh), skin.KEY)
    for k in range(5):
        top, bottom, border, ink = pa.TAB_LOOKS[k]
        body = skin.rounded_body(fw, fh + 4, top, bottom, border, 4).crop((0, 0, fw, fh))
        img.paste(body, (fw * k, 0))
    return keyed(img)


def tab_end():
    return skin.vgrad(TAB_END[0], TAB_END[1], (200, 214, 232), (170, 190, 216)).convert("RGBA")


def tab_back():
    w, h = TAB_BACK
    img = skin.vgrad(w, h, (232, 240, 250), (206, 220, 238)).convert("RGBA")
    img.putalpha(200)
    ImageDraw.Draw(img).rectangle((0, 0, w - 1, h - 1), outline=pa.PANEL_RIM + (255,))
    return img


def pictures():
    """Name to picture."""
    return {
        "BT_EXPRESS": icon_strip(face_glyph),
        "BT_COLOR": icon_strip(colour_glyph),
        "BT_CLEAR": icon_strip(clear_glyph),
        "BT_BUGLE": icon_strip(bugle_glyph),
        "EDIT_BUTTON": edit_button(),
        "BT_SEND_CHAT": keyed(pa.label_strip(SEND[0], SEND[1], 5, "发送", pa.BUTTON_LOOKS, size=12)),
        "EDIT_BACK": edit_back(),
        "COMBO_BKGRND": combo_back(),
        "COMBO_BTN": keyed(skin.combo_drop()),
        "TAB_BTN": tab_strip(),
        "TAB_TL": tab_end(),
        "TAB_TM": tab_end(),
        "TAB_TR": tab_end(),
        "TAB_BG": tab_back(),
        "HEADER_BACK": skin.list_header().convert("RGBA"),
        "HEADER_LINE": skin.list_header().crop((33, 0, 35, 23)).convert("RGBA"),
        "SB_THUMB": keyed(skin.scroll_thumb(True, 24)),
        "SB_CHANEL_V": skin.scroll_track(True).convert("RGBA"),
        "SB_ARROW_UP": keyed(skin.scroll_arrow("up")),
        "SB_ARROW_DOWN": keyed(skin.scroll_arrow("down")),
        "SB_THUMB_H": keyed(skin.scroll_thumb(False, 24)),
        "SB_CHANEL_H": skin.scroll_track(False).convert("RGBA"),
        "SB_ARROW_LEFT": keyed(skin.scroll_arrow("left")),
        "SB_ARROW_RIGHT": keyed(skin.scroll_arrow("right")),
    }
