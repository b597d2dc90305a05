"""The account and bank service dialogs' pictures, in the plaza's colours;
make_hallres_art.py names them with kinds "service:...".

The dialog (520 x 360): a light title band to y 36 with the emblem left of
the dialog's title (drawn at (52, 12)), a dark band from y 38 to 60 that
carries the column's title at (41, 43) and the page's title at (144, 44),
the tab column from (7, 63) and the page place (136, 62) to (504, 344) on
the page colour (51, 57, 69). The tabs (120 x 26) carry their labels; the
pages' push buttons (80 x 24) get their text from the page.
"""
from PIL import Image, ImageDraw

import plaza_art as pa

PAGE = (51, 57, 69)
W, H = 520, 360


def service_back(w, h, frames, png):
    if (w, h) != (W, H):
        raise SystemExit("the service dialog's back is %dx%d" % (W, H))
    img = Image.new("RGB", (w, h), PAGE)
    pa.vgrad_into(img, (0, 0, w, 37), (236, 242, 250), (196, 212, 232))
    pa.vgrad_into(img, (0, 37, w, 61), (76, 96, 128), (48, 62, 86))
    pa.vgrad_into(img, (0, 61, w, h), (64, 74, 92), PAGE)
    d = ImageDraw.Draw(img)
    # The emblem left of the title: a coin on a blue disc.
    d.ellipse((18, 6, 44, 32), fill=(38, 100, 184), outline=(26, 74, 142))
    d.ellipse((24, 12, 38, 26), fill=(250, 204, 60), outline=(170, 120, 20))
    d.line((0, 37, w, 37), fill=pa.PANEL_RIM)
    d.line((0, 61, w, 61), fill=(30, 36, 48))
    # The tab column's well and the page's frame.
    d.rectangle((4, 62, 131, h - 12), outline=(90, 102, 124))
    d.rectangle((135, 61, 505, 345), outline=(110, 124, 148))
    d.rectangle((136, 62, 504, 344), fill=PAGE)
    d.rectangle((0, 0, w - 1, h - 1), outline=(30, 36, 48))
    return img


TAB_LABELS = {
    1190: "基本资料", 1247: "帐号绑定", 1195: "比赛资料", 1239: "登录密码", 1193: "密码保护",
    1241: "修改头像", 1216: "存入金币", 1217: "取出金币", 1218: "赠送金币", 1240: "银行密码",
    1257: "魅力券兑换",
}


def tab_maker(rid):
    return pa.button_maker(TAB_LABELS[rid], pa.TAB_LOOKS, size=13)


KINDS = {
    "back": service_back,
    "button": pa.button_maker(None, pa.BUTTON_LOOKS),
}
for _rid in TAB_LABELS:
    KINDS["tab:%d" % _rid] = tab_maker(_rid)


def draw(kind, w, h, frames, png):
    img = KINDS[kind](w, h, frames, png)
    if img.size != (w * frames, h):
        raise SystemExit("service_art %s: drawn %s, wanted %s" % (kind, img.size, (w * frames, h)))
    return img if png else img.convert("RGB")
