"""The plaza's, the game list's, the logon and register dialogs' and the
security tip's pictures of HallRes.dll, laid out for the windows that draw
them. make_hallres_art.py names them in its tables with the kinds of KINDS
below and asks draw() for them.

Every position here is the one the window's code uses (the plaza page's
panes, buttons and panels, the game list's rows and columns, the dialogs'
boxes), so that each picture leaves room for what is drawn over it. Chinese
labels are drawn with WenQuanYi Micro Hei (package fonts-wqy-microhei).
"""
import glob
import os
import subprocess

from PIL import Image, ImageDraw, ImageFont

import make_skin_art as skin

KEY = skin.KEY

# The font of the labels: the CJK font the project installs.
FONT_FILES = ["wqy-microhei.ttc"]
_font_path = None
_fonts = {}


def font_path():
    global _font_path
    if _font_path is not None:
        return _font_path
    for folder in ("/usr/share/fonts", "/usr/local/share/fonts", os.path.expanduser("~/.fonts")):
        for name in FONT_FILES:
            found = glob.glob(os.path.join(folder, "**", name), recursive=True)
            if found:
                _font_path = sorted(found)[0]
                return _font_path
    try:
        out = subprocess.run(["fc-match", "-f", "%{file}", "WenQuanYi Micro Hei"], capture_output=True,
                             text=True, timeout=20).stdout.strip()
        if out and os.path.basename(out) in FONT_FILES and os.path.exists(out):
            _font_path = out
            return _font_path
    except (OSError, subprocess.SubprocessError):
        pass
    raise SystemExit("plaza_art: the font WenQuanYi Micro Hei (wqy-microhei.ttc) is missing; "
                     "install the package fonts-wqy-microhei (scripts/setup does)")


def font(size):
    if size not in _fonts:
        _fonts[size] = ImageFont.truetype(font_path(), size)
    return _fonts[size]


def text_size(d, text, size):
    box = d.textbbox((0, 0), text, font=font(size))
    return box[2] - box[0], box[3] - box[1], box[0], box[1]


def text_at(d, x, y, text, size, fill):
    w, h, ox, oy = text_size(d, text, size)
    d.text((x - ox, y - oy), text, font=font(size), fill=fill)


def text_centred(d, box, text, size, fill, shadow=None):
    l, t, r, b = box
    w, h, ox, oy = text_size(d, text, size)
    x = l + (r - l - w) // 2 - ox
    y = t + (b - t - h) // 2 - oy
    if shadow is not None:
        d.text((x + 1, y + 1), text, font=font(size), fill=shadow)
    d.text((x, y), text, font=font(size), fill=fill)


def text_right(d, right, top, bottom, text, size, fill):
    w, h, ox, oy = text_size(d, text, size)
    d.text((right - w - ox, top + (bottom - top - h) // 2 - oy), text, font=font(size), fill=fill)


def lerp(a, b, t):
    return skin.lerp(a, b, t)


def vgrad_into(img, box, top, bottom):
    l, t, r, b = box
    d = ImageDraw.Draw(img)
    for y in range(t, b):
        d.line((l, y, r - 1, y), fill=lerp(top, bottom, (y - t) / max(1, b - t - 1)))


def panel_box(img, box, top, bottom, rim, radius=6, back=None):
    """A rounded panel with a gradient; rim None for none."""
    l, t, r, b = box
    w, h = r - l, b - t
    body = skin.vgrad(w, h, top, bottom)
    mask = Image.new("L", (w, h), 0)
    ImageDraw.Draw(mask).rounded_rectangle((0, 0, w - 1, h - 1), radius=radius, fill=255)
    img.paste(body, (l, t), mask)
    if rim is not None:
        ImageDraw.Draw(img).rounded_rectangle((l, t, r - 1, b - 1), radius=radius, outline=rim)


# Colours of the plaza.
PAGE_TOP = (214, 228, 242)
PAGE_BOTTOM = (184, 204, 226)
PANEL_RIM = (118, 150, 186)
PANEL_TOP = (246, 249, 253)
PANEL_BOTTOM = (226, 234, 244)
HEAD_TOP = (74, 132, 204)
HEAD_BOTTOM = (38, 92, 166)
LIST_BACK = (0xEF, 0xE9, 0xE3)   # the game list's own fill colour
ROW_TEXT = (0x3A, 0x3F, 0x53)    # 0x533F3A
WHITE = (255, 255, 255)
DARK_TEXT = (40, 56, 80)


# ---------------------------------------------------------------------------
# The plaza page (1024 x 606, the frame's content area). Places of the page:
KIND_COLUMN = (5, 5, 162, 601)         # kind items at x 19, from y 33
MIDDLE_HEAD = (167, 5, 737, 76)        # the kind's title picture or pane 1014
GAME_LIST = (167, 77, 737, 520)        # the game list window
BOTTOM_PANE = (167, 521, 737, 606)     # pane 1012
RIGHT_TOP_PANE = (746, 5, 1012, 75)    # pane 1013
CHAMPION = (740, 84, 1012, 404)        # buttons 101-103 on top, then the panel
PANE_1015_LEFT = 746                    # the exchange pane over the panel
NOTICE_BOX = (759, 454, 1000, 559)     # the rich edit 1080 (dialog units 506, 303, 161 x 70)
TASK_BUTTONS = (746, 576, 1012, 604)   # buttons 104 and 105


def plaza_back(w, h, frames, png):
    img = skin.vgrad(w, h, PAGE_TOP, PAGE_BOTTOM)
    d = ImageDraw.Draw(img)
    # Kind column: a panel with its title; the items are drawn from y 33.
    l, t, r, b = KIND_COLUMN
    panel_box(img, (l, t, r, b), PANEL_TOP, PANEL_BOTTOM, PANEL_RIM)
    panel_box(img, (l, t, r, t + 26), HEAD_TOP, HEAD_BOTTOM, None, radius=6)
    d.rectangle((l, t + 20, r - 1, t + 25), fill=HEAD_BOTTOM)
    text_centred(d, (l, t, r, t + 26), "游戏分类", 14, WHITE, shadow=(20, 50, 100))
    for i in range(13):
        y = 33 + i * 43 + 41
        d.line((l + 8, y, r - 9, y), fill=(210, 220, 234))
    # Middle: header, list, bottom pane frames.
    for box in (MIDDLE_HEAD, GAME_LIST, BOTTOM_PANE):
        l, t, r, b = box
        d.rectangle((l - 1, t - 1, r, min(b, h - 1)), outline=PANEL_RIM)
    panel_box(img, MIDDLE_HEAD, (236, 242, 250), (206, 220, 238), None, radius=0)
    text_centred(d, MIDDLE_HEAD, "请在左侧选择游戏", 16, (96, 120, 150))
    d.rectangle(GAME_LIST[:2] + (GAME_LIST[2] - 1, GAME_LIST[3] - 1), fill=LIST_BACK)
    panel_box(img, BOTTOM_PANE, (236, 242, 250), (206, 220, 238), None, radius=0)
    text_centred(d, BOTTOM_PANE, "Korvel 游戏大厅", 16, (120, 140, 170))
    # Right column: pane 1013, the champion panel under its three buttons,
    # the notice box and the two task buttons.
    l, t, r, b = RIGHT_TOP_PANE
    d.rectangle((l - 1, t - 1, r, b), outline=PANEL_RIM)
    panel_box(img, RIGHT_TOP_PANE, (236, 242, 250), (206, 220, 238), None, radius=0)
    text_centred(d, RIGHT_TOP_PANE, "精彩推荐", 14, (120, 140, 170))
    champion_panel(img)
    notice_panel(img)
    return img


def champion_panel(img):
    d = ImageDraw.Draw(img)
    l, t, r, b = CHAMPION
    # The buttons' rail (y 84 to 108), the winner's band with the avatar at
    # (758, 121) and white texts up to y 172, the table of ten rows of 20
    # pixels from y 205 with its column titles above.
    # Drawn from x 745, a rim beside pane 1015 (x 746), which covers the
    # panel while button 102 is chosen: no sliver of it shows left of the pane.
    l = PANE_1015_LEFT - 1
    panel_box(img, (l, t, r, b + 1), (92, 118, 158), (60, 84, 124), (40, 60, 96), radius=5)
    vgrad_into(img, (l + 1, 109, r - 1, 180), (46, 70, 118), (30, 50, 92))
    d.line((l + 1, 108, r - 2, 108), fill=(150, 180, 220))
    d.rectangle((756, 119, 807, 170), outline=(200, 170, 70))          # the avatar's frame
    d.rectangle((757, 120, 806, 169), outline=(120, 100, 40))
    d.rectangle((l + 1, 180, r - 2, b - 1), fill=(246, 242, 236))
    vgrad_into(img, (l + 1, 181, r - 1, 201), (226, 232, 242), (200, 210, 226))
    d.line((l + 1, 201, r - 2, 201), fill=(160, 176, 200))
    for x0, x1, title in ((752, 840, "名次"), (845, 965, "玩家"), (968, 1010, "成绩")):
        text_centred(d, (x0, 181, x1, 201), title, 12, DARK_TEXT)
    for k in range(10):
        y = 205 + k * 20
        if k % 2 == 1:
            d.rectangle((l + 3, y, r - 4, y + 19), fill=(232, 236, 244))
    d.rounded_rectangle((l, t, r - 1, b), radius=5, outline=(40, 60, 96))
    # Square top corners: the rail under buttons 101 to 103 is the same
    # under each of them, so their one strip carries it (on_plaza below).
    for y in range(t + 1, t + 6):
        d.line((l + 1, y, r - 2, y), fill=lerp((92, 118, 158), (60, 84, 124), (y - t) / (b + 1 - t - 1)))
        d.point([(l, y), (r - 1, y)], fill=(40, 60, 96))
    d.line((l, t, r - 1, t), fill=(40, 60, 96))


def notice_panel(img):
    d = ImageDraw.Draw(img)
    l, t, r, b = NOTICE_BOX
    box = (746, 418, 1012, 566)
    panel_box(img, box, PANEL_TOP, PANEL_BOTTOM, PANEL_RIM)
    panel_box(img, (box[0], box[1], box[2], box[1] + 26), HEAD_TOP, HEAD_BOTTOM, None, radius=6)
    d.rectangle((box[0], box[1] + 20, box[2] - 1, box[1] + 25), fill=HEAD_BOTTOM)
    text_at(d, box[0] + 12, box[1] + 6, "系统公告", 14, WHITE)
    # The box's own colour (0xDFD7D0) round the rich edit.
    d.rectangle((l - 3, t - 3, r + 2, b + 2), fill=(0xD0, 0xD7, 0xDF), outline=PANEL_RIM)


def card_pair_icon(d, x0, h):
    """Two cards fanned out, the default kind's mark."""
    for dx, colour in ((0, (214, 48, 40)), (9, (30, 90, 170))):
        cx = x0 + 9 + dx
        d.rounded_rectangle((cx, 8, cx + 15, h - 9), radius=2, fill=WHITE, outline=(90, 100, 120))
        d.polygon([(cx + 7, 13), (cx + 11, 19), (cx + 7, 25), (cx + 3, 19)], fill=colour)


def kind_button(w, h, frames, png, label="棋牌游戏", icon=card_pair_icon):
    """A kind column's item: five frames (normal, -, selected, hover, -)
    with the kind's mark, icon(d, x0, h) in the frame at x0, and its label.
    Without arguments the default item."""
    looks = [
        ((250, 252, 255), (214, 226, 240), (128, 156, 190), DARK_TEXT),
        ((250, 252, 255), (214, 226, 240), (128, 156, 190), DARK_TEXT),
        ((255, 236, 190), (246, 196, 110), (190, 130, 40), (110, 60, 0)),
        ((255, 255, 255), (196, 224, 252), skin.MENU_SELECT_BORDER, (0, 70, 160)),
        ((238, 238, 238), (220, 220, 220), (170, 170, 170), (130, 130, 130)),
    ]
    img = Image.new("RGB", (w * frames, h), PANEL_BOTTOM)
    for k in range(frames):
        top, bottom, rim, ink = looks[k % len(looks)]
        x0 = w * k
        body = skin.rounded_body(w, h, top, bottom, rim, 5, back=(232, 238, 246))
        img.paste(body, (x0, 0))
        d = ImageDraw.Draw(img)
        icon(d, x0, h)
        text_centred(d, (x0 + 38, 0, x0 + w - 6, h), label, 14, ink)
    return img


def tile_card_icon(d):
    """A tile and a card, the default title's mark (x 18 to 70)."""
    d.rounded_rectangle((18, 14, 50, 58), radius=4, fill=(250, 248, 238), outline=(60, 80, 60))
    d.ellipse((25, 25, 43, 43), outline=(30, 140, 60), width=3)
    d.rounded_rectangle((40, 18, 70, 60), radius=3, fill=WHITE, outline=(80, 80, 100))
    d.polygon([(55, 27), (63, 39), (55, 51), (47, 39)], fill=(214, 48, 40))


def kind_title(w, h, frames, png, title="游戏房间", icon=tile_card_icon,
               note="选择一个房间，点击“进入”或“快速加入”开始游戏"):
    """The header over a kind's game list: the kind's mark, icon(d), left of
    its title. Without arguments the header of a kind without its own."""
    img = skin.vgrad(w, h, (90, 150, 222), (36, 90, 166))
    d = ImageDraw.Draw(img)
    for i in range(-h, w, 28):
        d.line((i, h, i + h, 0), fill=(70, 128, 200), width=8)
    img2 = skin.vgrad(w, h // 2, (140, 190, 242), (90, 150, 222))
    mask = Image.new("L", (w, h // 2), 70)
    img.paste(img2, (0, 0), mask)
    d = ImageDraw.Draw(img)
    d.rectangle((0, 0, w - 1, h - 1), outline=(26, 74, 142))
    icon(d)
    text_at(d, 86, 14, title, 22, WHITE)
    text_at(d, 88, 44, note, 12, (220, 234, 250))
    return img


# ---------------------------------------------------------------------------
# The game list (570 x 443 at (167, 77) of the page). Rows are 540 x 33 at
# x 10; their texts and buttons lie at the x the row code uses.
NORMAL_COLUMNS = [(0, 121, "房间名称"), (121, 204, "在线人数"), (204, 284, "备注"), (284, 362, "规则"),
                  (362, 530, "操作")]
MATCH_COLUMNS = [(0, 116, "比赛名称"), (116, 159, "人数"), (160, 225, "开赛条件"), (225, 349, "比赛说明"),
                 (349, 465, "操作"), (479, 540, "报名费")]
ROW_X = 10


def list_back(w, h, frames, png):
    img = Image.new("RGB", (w, h), LIST_BACK)
    d = ImageDraw.Draw(img)
    d.line((0, 0, w - 1, 0), fill=(214, 206, 198))
    return img


def row_back(w, h, frames, png):
    return Image.new("RGB", (w, h), LIST_BACK)


def server_item(w, h, frames, png, hover=False):
    back = LIST_BACK
    img = Image.new("RGB", (w, h), back)
    if hover:
        top, bottom, rim = (255, 250, 232), (252, 228, 168), (214, 164, 70)
    else:
        top, bottom, rim = (255, 255, 255), (234, 238, 246), (196, 204, 216)
    body = skin.rounded_body(w, h, top, bottom, rim, 4, back=back)
    img.paste(body, (0, 0))
    d = ImageDraw.Draw(img)
    # A small room badge at the left end.
    d.ellipse((6, h // 2 - 3, 12, h // 2 + 3), fill=(214, 48, 40) if hover else (80, 140, 210))
    return img


def server_head(w, h, frames, png, match=False):
    """The header over the normal or the match rows: a band with the title
    (the right end is left to the more-rows hint) and the column titles."""
    img = Image.new("RGB", (w, h), LIST_BACK)
    band = 20
    vgrad_into(img, (0, 0, w, band), HEAD_TOP, HEAD_BOTTOM)
    d = ImageDraw.Draw(img)
    title = "比赛房间" if match else "普通房间"
    text_at(d, ROW_X + 6, 3, title, 13, WHITE)
    vgrad_into(img, (0, band, w, h), (252, 250, 246), (226, 218, 208))
    d.line((0, h - 1, w - 1, h - 1), fill=(196, 186, 174))
    for x0, x1, label in (MATCH_COLUMNS if match else NORMAL_COLUMNS):
        text_centred(d, (ROW_X + x0, band, ROW_X + x1, h - 1), label, 12, ROW_TEXT)
    return img


def scroll_tip(w, h, frames, png):
    """The blinking hint that more rows lie below; it sits in the headers'
    title band at its right end."""
    img = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    d.rounded_rectangle((0, 1, w - 1, h - 2), radius=(h - 3) // 2, fill=(255, 204, 64, 255),
                        outline=(168, 108, 0, 255))
    cx, cy = 12, h // 2
    d.polygon([(cx - 5, cy - 3), (cx + 5, cy - 3), (cx, cy + 3)], fill=(150, 40, 20, 255))
    text_centred(d, (20, 0, w - 4, h), "下面还有更多房间", 12, (110, 40, 0, 255))
    return img


# ---------------------------------------------------------------------------
# Buttons: five frames side by side (normal, pressed, selected, hover,
# disabled), colour-keyed bitmaps with their labels drawn in.
BUTTON_LOOKS = [
    ((252, 253, 255), (206, 220, 238), (87, 114, 131), (20, 50, 90)),
    ((190, 206, 226), (226, 234, 246), (60, 84, 104), (10, 30, 60)),
    ((255, 243, 206), (246, 204, 128), (176, 120, 40), (100, 56, 0)),
    ((255, 255, 255), (186, 220, 252), skin.MENU_SELECT_BORDER, (0, 70, 170)),
    ((238, 238, 238), (220, 220, 220), (170, 170, 170), (150, 150, 150)),
]
ACTION_LOOKS = [
    ((150, 220, 120), (50, 150, 50), (30, 100, 30), WHITE),
    ((50, 150, 50), (110, 200, 90), (20, 80, 20), WHITE),
    ((255, 214, 120), (230, 150, 30), (160, 100, 10), WHITE),
    ((180, 240, 150), (70, 180, 60), (30, 110, 30), WHITE),
    ((238, 238, 238), (210, 210, 210), (170, 170, 170), (150, 150, 150)),
]
RED_LOOKS = [
    ((252, 160, 130), (214, 70, 48), (150, 40, 24), WHITE),
    ((214, 70, 48), (240, 130, 100), (120, 30, 18), WHITE),
    ((255, 214, 120), (230, 150, 30), (160, 100, 10), WHITE),
    ((255, 190, 160), (232, 96, 70), (160, 50, 30), WHITE),
    ((238, 238, 238), (210, 210, 210), (170, 170, 170), (150, 150, 150)),
]
TAB_LOOKS = [
    ((86, 118, 166), (50, 78, 124), (30, 48, 84), None),
    ((40, 64, 108), (70, 100, 148), (20, 36, 70), None),
    ((108, 170, 240), (40, 110, 200), (20, 60, 130), None),
    ((110, 146, 196), (66, 100, 152), (40, 64, 110), None),
    ((150, 150, 150), (120, 120, 120), (90, 90, 90), None),
]


def label_strip(fw, fh, frames, label, looks, size=12, icon=None):
    img = Image.new("RGB", (fw * frames, fh), KEY)
    for k in range(frames):
        top, bottom, border, ink = looks[k % len(looks)]
        body = skin.rounded_body(fw, fh, top, bottom, border, min(4, fh // 4))
        x0 = fw * k
        img.paste(body, (x0, 0))
        if label is None and icon is None:
            continue
        d = ImageDraw.Draw(img)
        o = 1 if k == 1 else 0
        left = x0 + 2
        if icon is not None:
            icon(d, x0 + 8 + o, fh // 2 + o, ink)
            left = x0 + 22
        if label is not None:
            text_centred(d, (left + o, o, x0 + fw - 2 + o, fh + o), label, size, ink)
    return img


def task_icon(d, x, cy, ink):
    d.rectangle((x, cy - 7, x + 11, cy + 7), fill=WHITE, outline=(120, 90, 40))
    for i in range(3):
        d.line((x + 3, cy - 3 + i * 4, x + 8, cy - 3 + i * 4), fill=(120, 90, 40))


def gift_icon(d, x, cy, ink):
    d.rectangle((x, cy - 4, x + 12, cy + 7), fill=(214, 48, 40), outline=(120, 20, 10))
    d.rectangle((x + 5, cy - 4, x + 7, cy + 7), fill=(250, 210, 60))
    d.polygon([(x + 6, cy - 4), (x + 1, cy - 8), (x + 3, cy - 4)], fill=(250, 210, 60))
    d.polygon([(x + 6, cy - 4), (x + 11, cy - 8), (x + 9, cy - 4)], fill=(250, 210, 60))


def button_maker(label, looks, size=12, icon=None):
    def make(w, h, frames, png):
        return label_strip(w, h, frames, label, looks, size, icon)
    return make


def key_onto(strip, ground, frames):
    """The strip with its key pixels, in every frame, taken from ground (one
    frame's size)."""
    img = strip.convert("RGB")
    w, h = ground.size
    px, gx = img.load(), ground.load()
    for k in range(frames):
        for j in range(h):
            for i in range(w):
                if px[k * w + i, j] == KEY:
                    px[k * w + i, j] = gx[i, j]
    return img


# The plaza page's buttons are drawn colour-keyed without a region, so the
# key's pixels would show what the button's buffer held: they carry the
# plaza's background at the button's place instead (x, y of the page).
PLAZA_SIZE = (1024, 606)
_plaza = []


def on_plaza(make, place):
    def draw_on(w, h, frames, png):
        if not _plaza:
            _plaza.append(plaza_back(PLAZA_SIZE[0], PLAZA_SIZE[1], 1, False).convert("RGB"))
        x, y = place
        ground = _plaza[0].crop((x, y, x + w, y + h))
        return key_onto(make(w, h, frames, png), ground, frames)
    return draw_on


# ---------------------------------------------------------------------------
# The logon dialog (480 x 340): title band of 24, a banner, the account box at
# (93, 149), the password box at (96, 181) 205 x 15, the check boxes at y 205,
# the register and logon buttons 81 above the bottom, four buttons along the
# bottom. The form's colour is the dialog's static colour (0xDACEC4).
STATIC_BACK = (0xC4, 0xCE, 0xDA)
EDIT_BACK = (0xE7, 0xEA, 0xF3)


def title_band(img, w, band=24):
    vgrad_into(img, (0, 0, w, band), skin.CAPTION_TOP, skin.CAPTION_BOTTOM)
    d = ImageDraw.Draw(img)
    d.line((0, 0, w - 1, 0), fill=skin.CAPTION_SHINE)
    d.line((0, band - 1, w - 1, band - 1), fill=skin.CAPTION_RIM)
    d.rounded_rectangle((6, 4, 21, 19), radius=3, fill=(245, 248, 252), outline=(20, 70, 140))
    d.polygon([(13, 6), (19, 12), (13, 18), (7, 12)], fill=(214, 48, 40))


def input_frame(d, box):
    l, t, r, b = box
    d.rounded_rectangle((l, t, r, b), radius=3, fill=EDIT_BACK, outline=(120, 140, 168))
    d.line((l + 2, t + 1, r - 2, t + 1), fill=(200, 206, 220))


def logon_back(w, h, frames, png):
    img = Image.new("RGB", (w, h), STATIC_BACK)
    title_band(img, w)
    # Banner: the lobby's name over a table of cards and tiles.
    vgrad_into(img, (0, 24, w, 140), (104, 166, 232), (196, 214, 236))
    d = ImageDraw.Draw(img)
    for i, (x, colour) in enumerate(((300, (214, 48, 40)), (328, (30, 90, 170)), (356, (214, 48, 40)))):
        y = 46 + (i % 2) * 6
        d.rounded_rectangle((x, y, x + 40, y + 58), radius=4, fill=WHITE, outline=(70, 80, 110))
        d.polygon([(x + 20, y + 14), (x + 30, y + 29), (x + 20, y + 44), (x + 10, y + 29)], fill=colour)
    for i in range(3):
        x = 404 + i * 22
        d.rounded_rectangle((x, 64, x + 20, 94), radius=3, fill=(250, 248, 236), outline=(60, 90, 60))
        d.ellipse((x + 5, 74, x + 15, 84), outline=(30, 140, 60), width=2)
    text_at(d, 30, 50, "Korvel", 32, WHITE)
    text_at(d, 32, 94, "棋牌 · 麻将 · 休闲游戏大厅", 14, (236, 244, 252))
    d.line((0, 140, w - 1, 140), fill=(150, 170, 196))
    # The form.
    text_right(d, 88, 149, 168, "帐  号：", 13, DARK_TEXT)
    text_right(d, 88, 180, 197, "密  码：", 13, DARK_TEXT)
    # The account box (93, 149, 228 x 22) and the password box framed alike.
    input_frame(d, (92, 148, 321, 171))
    input_frame(d, (92, 178, 302, 197))
    # The bottom bar behind the four buttons.
    vgrad_into(img, (0, h - 30, w, h), (176, 190, 210), (150, 166, 190))
    d.line((0, h - 31, w - 1, h - 31), fill=(132, 150, 178))
    d.rectangle((0, 0, w - 1, h - 1), outline=skin.CAPTION_RIM)
    return img


# The four page buttons along the logon dialog's bottom bar (1094, 1020,
# 1018, 1019): one strip for all four, LINK_SIZE a frame, side by side from
# (2, LINK_TOP) so that they fill the bar; the buttons draw their own texts.
LOGON_SIZE = (480, 340)
LINK_SIZE = (119, 28)
LINK_TOP = LOGON_SIZE[1] - LINK_SIZE[1] - 2
LINK_LOOKS = [
    None,                                                   # normal: the bar
    ((150, 166, 190), (184, 198, 218), (96, 116, 146)),     # pressed
    ((246, 249, 253), (206, 220, 238), PANEL_RIM),          # selected
    ((246, 249, 253), (206, 220, 238), PANEL_RIM),          # hover
    None,                                                   # disabled
]


def logon_link(w, h, frames, png):
    bar = logon_back(LOGON_SIZE[0], LOGON_SIZE[1], 1, False).crop((2, LINK_TOP, 2 + w, LINK_TOP + h))
    img = Image.new("RGB", (w * frames, h))
    for k in range(frames):
        x0 = w * k
        img.paste(bar, (x0, 0))
        d = ImageDraw.Draw(img)
        look = LINK_LOOKS[k % len(LINK_LOOKS)]
        if look is not None:
            top, bottom, rim = look
            img.paste(skin.rounded_body(w - 2, h - 2, top, bottom, rim, 4, back=(0, 0, 0)), (x0 + 1, 1),
                      skin.rounded_body(w - 2, h - 2, WHITE, WHITE, WHITE, 4, back=(0, 0, 0)).convert("L"))
        else:
            d.line((x0 + w - 1, 6, x0 + w - 1, h - 7), fill=(132, 150, 178))
            d.line((x0 + w - 2, 6, x0 + w - 2, h - 7), fill=(196, 206, 222))
        # The lobby's diamond left of the text.
        o = 1 if k == 1 else 0
        cx, cy = x0 + 20 + o, h // 2 + o
        colour = (160, 160, 160) if k == 4 else (214, 48, 40)
        d.polygon([(cx, cy - 6), (cx + 6, cy), (cx, cy + 6), (cx - 6, cy)], fill=colour)
    return img


# The dialog's own buttons: log on and register left and right of the
# centre, 81 above the bottom; 1009 and 1017 at the right edge less 15, at
# y 147 and 177. The buttons draw their own texts over these bodies; the
# strips are drawn colour-keyed without a region, so the key carries the
# form at their places.
OK_SIZE = (88, 30)
RECORD_SIZE = (72, 24)
OK_PLACES = [(LOGON_SIZE[0] // 2 + 4, LOGON_SIZE[1] - 81),
             (LOGON_SIZE[0] // 2 - 4 - OK_SIZE[0], LOGON_SIZE[1] - 81)]
RECORD_PLACES = [(LOGON_SIZE[0] - 15 - RECORD_SIZE[0], 147), (LOGON_SIZE[0] - 15 - RECORD_SIZE[0], 177)]
LOGON_OK_LOOKS = [
    ((108, 170, 240), (40, 110, 200), (20, 60, 130), None),
    ((40, 100, 184), (90, 150, 224), (16, 50, 110), None),
    ((126, 186, 250), (52, 124, 214), (20, 60, 130), None),
    ((146, 200, 255), (64, 138, 226), (24, 74, 150), None),
    ((226, 228, 232), (204, 208, 214), (160, 166, 176), None),
]
_logon = []


def on_logon(make, places):
    """A strip whose key pixels carry the logon dialog's background, the same
    at every place of places."""
    def draw_on(w, h, frames, png):
        if not _logon:
            _logon.append(logon_back(LOGON_SIZE[0], LOGON_SIZE[1], 1, False).convert("RGB"))
        grounds = [_logon[0].crop((x, y, x + w, y + h)) for x, y in places]
        if any(list(g.getdata()) != list(grounds[0].getdata()) for g in grounds[1:]):
            raise SystemExit("plaza_art: the logon background differs under one strip's buttons")
        return key_onto(make(w, h, frames, png), grounds[0], frames)
    return draw_on


def register_back(w, h, frames, png):
    """The register dialog (400 x 520): the edits at x 94 (133 x 15) at the
    rows below, hints and marks from x 240, the strength strip at (85, 195),
    the agreement at y 425, the buttons 51 above the bottom."""
    img = Image.new("RGB", (w, h), STATIC_BACK)
    title_band(img, w)
    vgrad_into(img, (0, 24, w, 120), (104, 166, 232), (196, 214, 236))
    d = ImageDraw.Draw(img)
    text_at(d, 24, 44, "注册新帐号", 24, WHITE)
    text_at(d, 26, 82, "只需一分钟，马上开始游戏", 13, (236, 244, 252))
    d.line((0, 120, w - 1, 120), fill=(150, 170, 196))
    rows = [(144, "帐    号："), (172, "密    码："), (195, "密码强度："), (228, "确认密码："), (256, "性    别："),
            (284, "推 荐 人：")]
    for y, label in rows:
        if y == 195:
            text_right(d, 82, y - 3, y + 9, label, 12, DARK_TEXT)
            continue
        text_right(d, 88, y - 1, y + 15, label, 12, DARK_TEXT)
        if y != 256:
            input_frame(d, (91, y - 3, 229, y + 16))
    d.line((14, 410, w - 15, 410), fill=(160, 176, 200))
    vgrad_into(img, (0, h - 40, w, h), (176, 190, 210), (150, 166, 190))
    d.rectangle((0, 0, w - 1, h - 1), outline=skin.CAPTION_RIM)
    return img


def hint_frame(w, h, frames, png, part="M"):
    img = Image.new("RGB", (w, h), (0xFF, 0xFB, 0xE8))
    d = ImageDraw.Draw(img)
    rim = (230, 170, 80)
    d.line((0, 0, 0, h - 1), fill=rim)
    d.line((w - 1, 0, w - 1, h - 1), fill=rim)
    if part == "T":
        d.line((0, 0, w - 1, 0), fill=rim)
    if part == "B":
        d.line((0, h - 1, w - 1, h - 1), fill=rim)
    return img


def reg_mark(w, h, frames, png, kind="input"):
    img = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    if kind == "error":
        d.ellipse((0, 0, w - 1, h - 1), fill=(214, 40, 30, 255), outline=(140, 20, 10, 255))
        d.line((4, 4, w - 5, h - 5), fill=WHITE + (255,), width=2)
        d.line((4, h - 5, w - 5, 4), fill=WHITE + (255,), width=2)
    elif kind == "right":
        d.ellipse((0, 0, w - 1, h - 1), fill=(50, 160, 60, 255), outline=(20, 100, 30, 255))
        d.line([(3, h // 2), (w // 2 - 1, h - 5), (w - 4, 4)], fill=WHITE + (255,), width=2)
    else:
        d.ellipse((0, 0, w - 1, h - 1), fill=(240, 176, 48, 255), outline=(170, 110, 10, 255))
        d.rectangle((w // 2 - 1, 3, w // 2, h - 7), fill=WHITE + (255,))
        d.rectangle((w // 2 - 1, h - 5, w // 2, h - 4), fill=WHITE + (255,))
    return img


def safe_level(w, h, frames, png):
    """Six segments: three grey bar positions, then weak, medium, strong."""
    img = Image.new("RGB", (w, h), STATIC_BACK)
    seg = w // 6
    looks = [((216, 216, 216), ""), ((216, 216, 216), ""), ((216, 216, 216), ""),
             ((224, 64, 48), "弱"), ((240, 176, 48), "中"), ((64, 176, 64), "强")]
    d = ImageDraw.Draw(img)
    for k, (colour, label) in enumerate(looks):
        x0 = seg * k
        d.rectangle((x0 + 1, 0, x0 + seg - 2, h - 1), fill=colour)
        if label:
            text_centred(d, (x0, 0, x0 + seg, h), label, 10, WHITE)
    return img


# ---------------------------------------------------------------------------
# The logon security tip (320 x 210): the title at (86, 33), the close button
# at the right of y 27, the warning picture at (107, 123) with its text to
# the right down to y 196, the place texts from x 107 between y 71 and 142.

def safe_hint_back(w, h, frames, png):
    img = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    body = skin.vgrad(w, h, (250, 252, 255), (222, 232, 244))
    mask = Image.new("L", (w, h), 0)
    ImageDraw.Draw(mask).rounded_rectangle((0, 0, w - 1, h - 1), radius=8, fill=255)
    img.paste(body, (0, 0), mask)
    d = ImageDraw.Draw(img)
    # The lobby's title band; the title and the close button sit below it.
    band = skin.CAPTION_BAND
    tmask = Image.new("L", (w, band), 0)
    ImageDraw.Draw(tmask).rounded_rectangle((0, 0, w - 1, band + 8), radius=8, fill=255)
    img.paste(skin.caption_band(w), (0, 0), tmask)
    text_at(d, 32, 6, "Korvel", 12, WHITE + (255,))
    d.rounded_rectangle((0, 0, w - 1, h - 1), radius=8, outline=(70, 110, 160, 255))
    # The shield left of the texts.
    sx, sy = 22, 64
    d.polygon([(sx + 30, sy), (sx + 60, sy + 10), (sx + 56, sy + 50), (sx + 30, sy + 72), (sx + 4, sy + 50),
               (sx, sy + 10)], fill=(48, 130, 210, 255), outline=(20, 70, 140, 255))
    d.line([(sx + 16, sy + 36), (sx + 27, sy + 48), (sx + 46, sy + 22)], fill=WHITE + (255,), width=5)
    d.line((98, 62, w - 12, 62), fill=(180, 196, 218, 255))
    return img


def safe_hint_tag(w, h, frames, png):
    img = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    d.polygon([(w // 2, 1), (w - 1, h - 2), (0, h - 2)], fill=(240, 170, 20, 255), outline=(150, 90, 0, 255))
    d.rectangle((w // 2 - 1, 8, w // 2 + 1, h - 9), fill=(60, 30, 0, 255))
    d.rectangle((w // 2 - 1, h - 6, w // 2 + 1, h - 4), fill=(60, 30, 0, 255))
    return img


KINDS = {
    "plaza_back": plaza_back,
    "kind_button": kind_button,
    "kind_title": kind_title,
    "list_back": list_back,
    "row_back": row_back,
    "server_normal": server_item,
    "server_hover": lambda w, h, f, p: server_item(w, h, f, p, hover=True),
    "head_normal": server_head,
    "head_match": lambda w, h, f, p: server_head(w, h, f, p, match=True),
    "scroll_tip": scroll_tip,
    "bt_enter": button_maker("进入", BUTTON_LOOKS),
    "bt_quick": button_maker("快速加入", ACTION_LOOKS, size=11),
    "bt_leave": button_maker("退出", RED_LOOKS),
    "bt_sign": button_maker("报名", ACTION_LOOKS),
    "bt_withdraw": button_maker("退赛", RED_LOOKS),
    "bt_tab": on_plaza(button_maker(None, TAB_LOOKS), (835, 84)),     # buttons 101-103, at 102's place
    "bt_task": on_plaza(button_maker("每日任务", BUTTON_LOOKS, size=13, icon=task_icon), (746, 576)),
    "bt_event": on_plaza(button_maker("精彩活动", BUTTON_LOOKS, size=13, icon=gift_icon), (880, 576)),
    "logon_back": logon_back,
    "register_back": register_back,
    "logon_link": logon_link,
    "logon_ok": on_logon(button_maker(None, LOGON_OK_LOOKS), OK_PLACES[:1]),
    "logon_register": on_logon(button_maker(None, BUTTON_LOOKS), OK_PLACES[1:]),
    "logon_record": on_logon(button_maker(None, BUTTON_LOOKS), RECORD_PLACES),
    "hint_t": lambda w, h, f, p: hint_frame(w, h, f, p, "T"),
    "hint_m": lambda w, h, f, p: hint_frame(w, h, f, p, "M"),
    "hint_b": lambda w, h, f, p: hint_frame(w, h, f, p, "B"),
    "mark_error": lambda w, h, f, p: reg_mark(w, h, f, p, "error"),
    "mark_input": lambda w, h, f, p: reg_mark(w, h, f, p, "input"),
    "mark_right": lambda w, h, f, p: reg_mark(w, h, f, p, "right"),
    "safe_level": safe_level,
    "safe_hint_back": safe_hint_back,
    "safe_hint_tag": safe_hint_tag,
}


def draw(kind, w, h, frames, png):
    """The picture of one of KINDS, checked against the size asked for."""
    img = KINDS[kind](w, h, frames, png)
    want = (w * frames, h)
    if img.size != want:
        raise SystemExit("plaza_art %s: drawn %s, wanted %s" % (kind, img.size, want))
    if not png:
        img = img.convert("RGB")
    return img
