"""The side panel's pictures, drawn for make_tablecore_art.py: its background
"LEFT_VIEW_BACK" and the five-frame button strips of the chat row (magenta
key), in the plaza's colours."""
from PIL import Image, ImageDraw

import make_skin_art as skin
import plaza_art as pa

BACK = (240, 700)
CARD = (0, 0, 226, 77)       # the user card; the name is drawn white on it
CARD_TOP = (58, 112, 186)
CARD_BOTTOM = (30, 72, 140)

# Button id to (width, height, label).
BUTTONS = {
    147: (22, 20, "表"),
    150: (22, 20, "色"),
    151: (22, 20, "清"),
    8078: (22, 20, "喇"),
    8054: (44, 22, "发送"),
    8108: (26, 18, "短"),
}


def left_view_back():
    img = skin.vgrad(BACK[0], BACK[1], pa.PAGE_TOP, pa.PAGE_BOTTOM).convert("RGB")
    pa.panel_box(img, (CARD[0] + 2, CARD[1] + 2, CARD[2] + 6, CARD[3] + 4), CARD_TOP, CARD_BOTTOM, pa.PANEL_RIM)
    d = ImageDraw.Draw(img)
    # The avatar's frame and the rows of charm, gold and medals.
    d.rectangle((15, 5, 66, 56), outline=pa.WHITE)
    for y, label in ((26, "魅力"), (43, "金币"), (61, "奖牌")):
        pa.text_at(d, 98, y - 1, label, 11, (210, 226, 246))
    # The area of the lists, the shop and the chat.
    pa.panel_box(img, (4, 84, 236, BACK[1] - 4), pa.PANEL_TOP, pa.PANEL_BOTTOM, pa.PANEL_RIM)
    return img


def pictures():
    """Name to picture."""
    return {"LEFT_VIEW_BACK": left_view_back()}


def bitmaps():
    """Resource id to button strip (RGB, magenta key)."""
    return {rid: pa.label_strip(w, h, 5, label, pa.BUTTON_LOOKS, size=12).convert("RGB")
            for rid, (w, h, label) in BUTTONS.items()}
