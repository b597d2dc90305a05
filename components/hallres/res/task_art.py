"""The task dialog's pictures (dialog 425 and its pages, template 423), in
the plaza's colours; make_hallres_art.py names them with kinds "task:...".

The dialog (610 x 345): a light title band to y 38 with the emblem left of
"我的任务" (drawn by the dialog at (51, 11)), the tab row at y 42 and the page
place from (9, 66). A page (592 x 270): the task rows on a light panel at
x 0-280 with the heads' band to y 24 and eight 25-pixel rows from y 26, the
hint under them from y 232; the hovered task's column from x 296, its name
on a light band to y 34, its description and reward on the page colour
(51, 57, 69) below.
"""
from PIL import Image, ImageDraw

import plaza_art as pa
import frame_art

PAGE = (51, 57, 69)
ROWS_TOP = 26
ROW_H = 25


def task_back(w, h, frames, png):
    img = Image.new("RGB", (w, h), PAGE)
    pa.vgrad_into(img, (0, 0, w, 38), (236, 242, 250), (196, 212, 232))
    pa.vgrad_into(img, (0, 38, w, h), (70, 80, 98), PAGE)
    d = ImageDraw.Draw(img)
    # The emblem left of the title.
    d.ellipse((20, 8, 44, 32), fill=(38, 100, 184), outline=(26, 74, 142))
    d.polygon([(32, 12), (40, 20), (32, 28), (24, 20)], fill=(214, 48, 40))
    d.line((0, 38, w, 38), fill=pa.PANEL_RIM)
    d.rectangle((0, 0, w - 1, h - 1), outline=(30, 36, 48))
    # The page's frame.
    d.rectangle((8, 65, w - 9, h - 9), outline=(96, 110, 132))
    return img


def task_page(w, h, frames, png):
    img = Image.new("RGB", (w, h), PAGE)
    # The rows' panel and its heads' band.
    pa.vgrad_into(img, (0, 0, 281, h), pa.PANEL_TOP, pa.PANEL_BOTTOM)
    pa.vgrad_into(img, (0, 0, 281, 24), (70, 86, 110), (50, 62, 82))
    d = ImageDraw.Draw(img)
    for r in range(9):
        y = ROWS_TOP + ROW_H * r - 1
        d.line((4, y, 276, y), fill=(206, 216, 230))
    d.line((281, 0, 281, h), fill=(96, 110, 132))
    # The hovered task's column: its name band, then the page colour.
    pa.vgrad_into(img, (296, 4, w - 4, 34), pa.PANEL_TOP, (214, 224, 238))
    d.rectangle((296, 4, w - 4, 34), outline=pa.PANEL_RIM)
    d.rectangle((296, 36, w - 4, h - 4), outline=(80, 92, 112))
    return img


def task_hover(w, h, frames, png):
    img = Image.new("RGB", (w, h), (0, 0, 0))
    pa.vgrad_into(img, (0, 0, w, h), (255, 246, 214), (246, 222, 160))
    ImageDraw.Draw(img).rectangle((0, 0, w - 1, h - 1), outline=(214, 170, 80))
    return img


def task_separator(w, h, frames, png):
    img = Image.new("RGB", (w, h), (80, 92, 112))
    ImageDraw.Draw(img).line((0, h - 1, w, h - 1), fill=(120, 134, 156))
    return img


KINDS = {
    "back": task_back,
    "page": task_page,
    "hover": task_hover,
    "separator": task_separator,
    "tab": pa.button_maker(None, pa.TAB_LOOKS),
    "accept": pa.button_maker("接受", pa.ACTION_LOOKS),
    "collect": pa.button_maker("领奖", pa.BUTTON_LOOKS),
    "refresh": pa.button_maker("刷新", pa.BUTTON_LOOKS),
    "close": lambda w, h, f, p: frame_art.close_strip(w, h),
}


def draw(kind, w, h, frames, png):
    img = KINDS[kind](w, h, frames, png)
    if img.size != (w * frames, h):
        raise SystemExit("task_art %s: drawn %s, wanted %s" % (kind, img.size, (w * frames, h)))
    return img if png else img.convert("RGB")
