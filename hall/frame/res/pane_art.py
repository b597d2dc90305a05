"""The web panes' placeholders: what a pane shows while its page loads or
when it fails. Each is drawn at its pane's size on the host's own fill
RGB(206, 216, 225), which its edges keep exactly, so a placeholder centred
in a larger pane (the short message page's) reads as one area. In the
middle: a soft light, the emblem, the pane's title and a quiet note.
"""
import math

from PIL import Image, ImageDraw

import frame_art as art

FILL = (206, 216, 225)       # the host's fill round its placeholder
TITLE = (52, 78, 116)
NOTE = (104, 122, 146)
LOADING = "正在加载…"
EMPTY = "暂无内容"

# name -> (size, title, note): the size is the pane's
PANES = {
    "SeltSysMsgBack.png": ((266, 290), "Korvel", EMPTY),
    "LobbyLeft.png": ((160, 515), "游戏推荐", LOADING),
    "LobbyBottom.png": ((570, 102), "Korvel 精彩推荐", LOADING),
    "LobbyRight.png": ((266, 70), "活动公告", LOADING),
    "LobbyMiddle.png": ((570, 515), "Korvel 游戏大厅", LOADING),
}


def soft_light(w, h, cx, cy, rx, ry):
    """White light fading out from (cx, cy); nothing within 4 pixels of the
    edges, so they stay the fill."""
    layer = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    px = layer.load()
    for y in range(4, h - 4):
        for x in range(4, w - 4):
            r = math.hypot((x - cx) / rx, (y - cy) / ry)
            if r < 1.0:
                px[x, y] = (255, 255, 255, int(round(90 * (1.0 - r) ** 2)))
    return layer


def placeholder(size, title, note):
    w, h = size
    img = Image.new("RGBA", size, FILL + (255,))
    if h >= 160:
        # Tall: emblem, title and note stacked about the middle.
        mark = 64 if min(w, h) >= 240 else 48
        top = (h - (mark + 58)) // 2
        img.alpha_composite(soft_light(w, h, w / 2, top + mark / 2 + 10, w * 0.48, h * 0.36))
        img.alpha_composite(art.emblem(mark), ((w - mark) // 2, top))
        art.text(img, (w // 2, top + mark + 14), title, 16, TITLE, anchor="mt")
        art.text(img, (w // 2, top + mark + 40), note, 12, NOTE, anchor="mt")
    else:
        # Short: emblem left of the title, the note under the title.
        mark = 40 if h >= 90 else 30
        gap = 10
        tw = max(art.text_width(title, 15), art.text_width(note, 12))
        left = (w - (mark + gap + tw)) // 2
        top = (h - mark) // 2
        img.alpha_composite(soft_light(w, h, w / 2, h / 2, w * 0.40, h * 0.62))
        img.alpha_composite(art.emblem(mark), (left, top))
        x = left + mark + gap
        art.text(img, (x, h // 2 - 2), title, 15, TITLE, anchor="lb")
        art.text(img, (x, h // 2 + 3), note, 12, NOTE, anchor="lt")
    return img.convert("RGB")


def draw(name):
    size, title, note = PANES[name]
    return placeholder(size, title, note)
