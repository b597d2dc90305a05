"""The main frame's and its small dialogs' pictures of HallRes.dll.

Imported by make_hallres_art.py, whose tables name these pictures with
kinds "frame:..."; draw(kind, w, h, frames) returns one picture.

The frame is always 1024 x 740: its title band, the glass service buttons,
the title buttons and the user-panel buttons are drawn at the places
CGameFrame gives them, and every button frame carries the piece of the title
band it covers, so the buttons join the band without seams and need no
colour key. Labels are drawn with the CJK font WenQuanYi Micro Hei (Debian's
fonts-wqy-microhei, installed by scripts/setup).
"""
import os
import shutil
import subprocess

from PIL import Image, ImageDraw, ImageFont

KEY = (255, 0, 255)

# ---------------------------------------------------------------------------
# Font.

FONT_NAME = "WenQuanYi Micro Hei"
FONT_FILES = ["/usr/share/fonts/truetype/wqy/wqy-microhei.ttc"]
_font_path = None
_fonts = {}


def font_file():
    """The CJK font file; stops the build with a clear message without it."""
    global _font_path
    if _font_path:
        return _font_path
    for path in FONT_FILES:
        if os.path.isfile(path):
            _font_path = path
            return path
    if shutil.which("fc-match"):
        out = subprocess.run(["fc-match", "-f", "%{file}", FONT_NAME], capture_output=True, text=True).stdout
        if out and os.path.isfile(out) and "wqy" in os.path.basename(out).lower():
            _font_path = out
            return out
    raise SystemExit("frame_art.py: the font %s is missing (install the Debian package "
                     "fonts-wqy-microhei, scripts/setup does)" % FONT_NAME)


def font(size):
    if size not in _fonts:
        _fonts[size] = ImageFont.truetype(font_file(), size, index=0)
    return _fonts[size]


def text_width(text, size):
    return int(round(font(size).getlength(text)))


def text(img, xy, s, size, fill, bold=False, anchor="la", shadow=None):
    """Draws s at xy (PIL anchor); bold doubles the strokes one pixel apart."""
    d = ImageDraw.Draw(img)
    x, y = xy
    offsets = [0, 1] if bold else [0]
    if shadow is not None:
        for o in offsets:
            d.text((x + o + 1, y + 1), s, font=font(size), fill=shadow, anchor=anchor)
    for o in offsets:
        d.text((x + o, y), s, font=font(size), fill=fill, anchor=anchor)


# ---------------------------------------------------------------------------
# Shapes.

def lerp(a, b, t):
    return tuple(int(round(a[i] + (b[i] - a[i]) * t)) for i in range(len(a)))


def vgrad(w, h, top, bottom, mode="RGB"):
    img = Image.new(mode, (w, h))
    d = ImageDraw.Draw(img)
    for y in range(h):
        c = lerp(top, bottom, y / max(1, h - 1))
        d.line((0, y, w - 1, y), fill=c)
    return img


def smooth(w, h, paint, scale=4):
    """An RGBA picture painted at scale times the size and brought down."""
    big = Image.new("RGBA", (w * scale, h * scale), (0, 0, 0, 0))
    paint(ImageDraw.Draw(big), scale)
    return big.resize((w, h), Image.LANCZOS)


def round_mask(w, h, radius, scale=4):
    big = Image.new("L", (w * scale, h * scale), 0)
    ImageDraw.Draw(big).rounded_rectangle((0, 0, w * scale - 1, h * scale - 1), radius=radius * scale, fill=255)
    return big.resize((w, h), Image.LANCZOS)


def overlay(base, layer, xy=(0, 0)):
    """layer (RGBA) composed over base at xy; base keeps its mode."""
    mode = base.mode
    out = base.convert("RGBA")
    out.alpha_composite(layer, xy)
    return out.convert(mode) if mode != "RGBA" else out


def pill(w, h, radius, fill, outline=None):
    def paint(d, s):
        d.rounded_rectangle((0, 0, w * s - 1, h * s - 1), radius=radius * s, fill=fill,
                            outline=outline, width=s if outline else 0)
    return smooth(w, h, paint)


def glossy_pill(w, h, radius, top, bottom, outline):
    """A button body with a vertical gradient and a shine on its upper half."""
    body = vgrad(w, h, top, bottom, "RGBA")
    shine = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    ImageDraw.Draw(shine).rectangle((0, 0, w, h // 2), fill=(255, 255, 255, 46))
    body.alpha_composite(shine)
    body.putalpha(round_mask(w, h, radius))
    rim = pill(w, h, radius, (0, 0, 0, 0), outline + (255,))
    body.alpha_composite(rim)
    return body


def keyed(img_rgba, back=KEY):
    """An RGB picture with back where img is mostly transparent: the colour
    key stays exact, edge pixels are blended with the nearest body colour."""
    w, h = img_rgba.size
    out = Image.new("RGB", (w, h), back)
    src = img_rgba.load()
    px = out.load()
    for y in range(h):
        for x in range(w):
            r, g, b, a = src[x, y]
            if a >= 128:
                px[x, y] = (r, g, b)
    return out


# ---------------------------------------------------------------------------
# The product's emblem: a white tile with a red diamond.

def emblem(size, shadow=True):
    def paint(d, s):
        n = size * s
        m = n // 16
        if shadow:
            d.rounded_rectangle((m, m, n - 1, n - 1), radius=n // 5, fill=(0, 20, 60, 40))
        d.rounded_rectangle((0, 0, n - m * 2, n - m * 2), radius=n // 5, fill=(246, 249, 253, 255),
                            outline=(24, 72, 140, 255), width=max(s, n // 28))
        c = (n - m * 2) // 2
        r = int(c * 0.72)
        d.polygon([(c, c - r), (c + r, c), (c, c + r), (c - r, c)], fill=(212, 44, 38, 255))
        q = r // 2
        d.polygon([(c, c - r + m), (c + q, c - q + m // 2), (c, c - q // 2), (c - q, c - q + m // 2)],
                  fill=(244, 130, 116, 255))
    return smooth(size, size, paint)


# ---------------------------------------------------------------------------
# The main frame: 1024 x 740, title band 103 high, bottom band 31 high (where
# the hidden tab bar lies), edges 4 wide.

FRAME_W, FRAME_H = 1024, 740
TITLE_H = 103
FOOT_H = 31
EDGE_W = 4
CORNER_W = 8

RIM = (14, 48, 104)
BAND_TOP = (58, 132, 222)
BAND_BOTTOM = (20, 76, 158)
LABEL = (150, 198, 244)
WHITE = (255, 255, 255)

# Title buttons (CGameFrame::OnSize): w of 101 and w114 of 114.
TB_W, TB_H = 28, 20           # 101 minimise, 102 close
TB2_W, TB2_H = 44, 19         # 112 option, 114 menu
# The glass service buttons 103 to 108: i-th at (1024 - 440 + i * 75, 38).
SB_W, SB_H = 65, 56
# The user-panel buttons.
UB_INFO = (217, 86, 56, 16)    # 109
UB_PAGE1001 = (550, 58, 32, 20)  # 110
UB_PAGE1002 = (550, 80, 32, 20)  # 111


def title_button_places():
    cx = FRAME_W
    return {
        "close": (cx - TB_W - 3, 3, TB_W, TB_H),
        "min": (cx - 2 * TB_W - 4, 3, TB_W, TB_H),
        "menu": (cx - 2 * TB_W - TB2_W - 4, 4, TB2_W, TB2_H),
        "option": (cx - 2 * TB_W - 2 * TB2_W - 5, 4, TB2_W, TB2_H),
    }


def service_button_place(n):
    """LOBBY_FRAME_BT_n is the picture of button 102 + n."""
    return (FRAME_W - 440 + (n - 1) * (SB_W + 10), 38, SB_W, SB_H)


def band(w, h):
    """The blue band of the title, with a shine on its upper part."""
    img = vgrad(w, h, BAND_TOP, BAND_BOTTOM)
    shine = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    d = ImageDraw.Draw(shine)
    for y in range(min(h, 46)):
        d.line((0, y, w - 1, y), fill=(255, 255, 255, int(44 * (1 - y / 46.0))))
    return overlay(img, shine)


_title = None


def title_band():
    global _title
    if _title is not None:
        return _title
    w, h = FRAME_W, TITLE_H
    img = band(w, h)
    d = ImageDraw.Draw(img)
    # Rims: outside and the line above the content.
    d.line((0, 0, w - 1, 0), fill=RIM)
    d.line((0, 0, 0, h - 1), fill=RIM)
    d.line((w - 1, 0, w - 1, h - 1), fill=RIM)
    d.line((1, h - 2, w - 2, h - 2), fill=(96, 156, 228))
    d.line((0, h - 1, w - 1, h - 1), fill=RIM)
    # The banner's place (the web banner covers it).
    d.rectangle((194, 0, 194 + 636, 24), fill=(30, 86, 170))
    d.line((194, 25, 194 + 636, 25), fill=(110, 168, 232))
    # Product name and emblem.
    img = overlay(img, emblem(58), (14, 30))
    text(img, (82, 30), "Korvel", 26, WHITE, bold=True, shadow=(10, 40, 90))
    text(img, (84, 66), "游戏大厅", 15, (214, 232, 252), shadow=(10, 40, 90))
    # Separators.
    d = ImageDraw.Draw(img)
    for x0 in (203,):
        d.line((x0, 32, x0, 98), fill=(16, 60, 128))
        d.line((x0 + 1, 32, x0 + 1, 98), fill=(104, 162, 230))
    # User panel: an inset, the avatar's frame, the field names.
    inset = pill(372, 70, 6, (8, 36, 86, 70), (120, 176, 236, 110))
    img = overlay(img, inset, (210, 30))
    img = overlay(img, pill(52, 52, 5, (255, 255, 255, 60), (255, 255, 255, 170)), (217, 33))
    for (x, y), name in zip([(280, 34), (280, 57), (280, 80), (424, 34), (424, 57), (424, 80)],
                            ["帐号：", "消息：", "等级：", "经验：", "金币：", "奖牌："]):
        text(img, (x, y), name, 12, LABEL)
    _title = img
    return img


def title_piece(x, y, w, h):
    return title_band().crop((x, y, x + w, y + h))


def banner(w, h):
    """The web banner's placeholder (the lobby's default picture 0), over
    the banner's place in the title band."""
    img = vgrad(w, h, (26, 80, 162), (34, 96, 184))
    d = ImageDraw.Draw(img)
    d.line((0, h - 1, w - 1, h - 1), fill=(110, 168, 232))
    msg = "欢迎来到Korvel游戏大厅 · 文明游戏，健康生活"
    tw = text_width(msg, 12)
    x = (w - tw) // 2
    for cx in (x - 14, x + tw + 14):
        d.polygon([(cx, h // 2 - 4), (cx + 4, h // 2), (cx, h // 2 + 4), (cx - 4, h // 2)], fill=(246, 196, 48))
    text(img, (w // 2, h // 2), msg, 12, (226, 238, 252), anchor="mm", shadow=(10, 40, 90))
    return img


# -- glass service buttons ---------------------------------------------------

def icon_shield(d, s, n):
    m = n // 8
    d.polygon([(n // 2, m), (n - m, m * 2), (n - m, n // 2), (n // 2, n - m), (m, n // 2), (m, m * 2)],
              fill=(72, 196, 112, 255), outline=(255, 255, 255, 255))
    w = max(s * 2, n // 12)
    d.line([(n * 0.32, n * 0.48), (n * 0.46, n * 0.62), (n * 0.70, n * 0.36)], fill=(255, 255, 255, 255), width=w)


def icon_member(d, s, n):
    d.rounded_rectangle((n * 0.08, n * 0.18, n * 0.92, n * 0.84), radius=n // 10, fill=(250, 200, 70, 255),
                        outline=(255, 255, 255, 255), width=max(s, n // 28))
    d.ellipse((n * 0.18, n * 0.30, n * 0.42, n * 0.54), fill=(120, 70, 10, 255))
    d.pieslice((n * 0.12, n * 0.52, n * 0.48, n * 0.92), 180, 360, fill=(120, 70, 10, 255))
    for k in range(3):
        y = n * (0.36 + k * 0.13)
        d.line((n * 0.52, y, n * 0.84, y), fill=(255, 255, 255, 255), width=max(s, n // 16))


def icon_coins(d, s, n):
    for k in range(4):
        y = n * (0.62 - k * 0.14)
        d.ellipse((n * 0.14, y, n * 0.86, y + n * 0.26), fill=(246, 196, 48, 255), outline=(170, 110, 10, 255),
                  width=max(s, n // 28))
    d.text((n * 0.5, n * 0.31), "¥", font=font(int(n * 0.22)), fill=(170, 110, 10, 255), anchor="mm")


def icon_bank(d, s, n):
    d.polygon([(n * 0.5, n * 0.08), (n * 0.94, n * 0.34), (n * 0.06, n * 0.34)], fill=(236, 244, 252, 255))
    for k in range(4):
        x = n * (0.16 + k * 0.21)
        d.rectangle((x, n * 0.40, x + n * 0.10, n * 0.78), fill=(236, 244, 252, 255))
    d.rectangle((n * 0.06, n * 0.82, n * 0.94, n * 0.92), fill=(236, 244, 252, 255))
    d.ellipse((n * 0.44, n * 0.18, n * 0.56, n * 0.30), fill=(246, 196, 48, 255))


def icon_horn(d, s, n):
    d.polygon([(n * 0.12, n * 0.38), (n * 0.34, n * 0.38), (n * 0.74, n * 0.14), (n * 0.74, n * 0.86),
               (n * 0.34, n * 0.62), (n * 0.12, n * 0.62)], fill=(255, 150, 60, 255), outline=(255, 255, 255, 255))
    d.polygon([(n * 0.30, n * 0.62), (n * 0.44, n * 0.62), (n * 0.50, n * 0.88), (n * 0.38, n * 0.88)],
              fill=(255, 255, 255, 255))
    w = max(s, n // 18)
    d.arc((n * 0.70, n * 0.30, n * 0.96, n * 0.70), -60, 60, fill=(255, 255, 255, 255), width=w)


def icon_headset(d, s, n):
    w = max(s * 2, n // 10)
    d.arc((n * 0.14, n * 0.10, n * 0.86, n * 0.82), 180, 360, fill=(255, 255, 255, 255), width=w)
    d.rounded_rectangle((n * 0.08, n * 0.44, n * 0.30, n * 0.78), radius=n // 12, fill=(90, 210, 250, 255),
                        outline=(255, 255, 255, 255), width=max(s, n // 28))
    d.rounded_rectangle((n * 0.70, n * 0.44, n * 0.92, n * 0.78), radius=n // 12, fill=(90, 210, 250, 255),
                        outline=(255, 255, 255, 255), width=max(s, n // 28))
    d.arc((n * 0.40, n * 0.50, n * 0.86, n * 0.92), 0, 90, fill=(255, 255, 255, 255), width=max(s, n // 18))
    d.ellipse((n * 0.36, n * 0.84, n * 0.50, n * 0.96), fill=(255, 255, 255, 255))


# Button 102 + n: what it opens (CGameFrame::OnCommand) and its look.
SERVICE_BUTTONS = {
    1: ("密码保护", icon_shield),   # 103: the account service, password protection page
    2: ("会员中心", icon_member),   # 104: global page 1001
    3: ("充值中心", icon_coins),    # 105: global page 1002
    4: ("游戏银行", icon_bank),     # 106: the bank service
    5: ("推广中心", icon_horn),     # 107: global page 1004
    6: ("客服中心", icon_headset),  # 108: global page 1005
}


def service_button(n, w, h, frames):
    if (w, h, frames) != (SB_W, SB_H, 3):
        raise SystemExit("LOBBY_FRAME_BT_%d: the frame places %dx%d three-frame strips" % (n, SB_W, SB_H))
    label, paint_icon = SERVICE_BUTTONS[n]
    x, y, _, _ = service_button_place(n)
    back = title_piece(x, y, w, h)
    out = Image.new("RGB", (w * 3, h))
    isize = 30
    icon = smooth(isize, isize, lambda d, s: paint_icon(d, s, isize * s))
    for k in range(3):   # normal, hover, pressed
        f = back.copy().convert("RGBA")
        if k == 1:
            f.alpha_composite(pill(w, h, 6, (255, 255, 255, 56), (255, 255, 255, 150)))
        elif k == 2:
            f.alpha_composite(pill(w, h, 6, (0, 20, 60, 70), (255, 255, 255, 110)))
        o = 1 if k == 2 else 0
        f.alpha_composite(icon, ((w - isize) // 2 + o, 4 + o))
        text(f, (w // 2 + o, 48 + o), label, 12, WHITE, anchor="ms", shadow=(8, 36, 86, 255))
        out.paste(f.convert("RGB"), (w * k, 0))
    return out


# -- title and user-panel buttons (CSkinButton strips: normal, pressed,
# selected, hover, disabled) -------------------------------------------------

def glyph_min(d, s, w, h, c):
    d.rectangle((w * 0.32, h * 0.62, w * 0.68, h * 0.62 + 2.2 * s), fill=c)


def glyph_close(d, s, w, h, c):
    k = min(w, h) * 0.22
    cx, cy = w / 2, h / 2
    lw = int(2.2 * s)
    d.line((cx - k, cy - k, cx + k, cy + k), fill=c, width=lw)
    d.line((cx - k, cy + k, cx + k, cy - k), fill=c, width=lw)


def skin_strip(w, h, back_for_frame, paint_frame):
    """Five frames; back_for_frame(k) the background RGB picture of frame k."""
    out = Image.new("RGB", (w * 5, h))
    for k in range(5):
        f = back_for_frame(k).convert("RGBA")
        paint_frame(f, k)
        out.paste(f.convert("RGB"), (w * k, 0))
    return out


TITLE_LOOKS = {  # frame: (fill, outline) of the button face
    0: ((255, 255, 255, 26), (255, 255, 255, 90)),
    1: ((0, 20, 60, 80), (255, 255, 255, 110)),
    2: ((255, 255, 255, 26), (255, 255, 255, 90)),
    3: ((255, 255, 255, 80), (255, 255, 255, 200)),
    4: ((128, 128, 128, 60), (200, 200, 200, 90)),
}


def title_button(kind, rid, w, h, frames):
    x, y, pw, ph = title_button_places()[kind]
    if (w, h, frames) != (pw, ph, 5):
        raise SystemExit("bitmap %d: the frame places %dx%d five-frame strips" % (rid, pw, ph))
    back = title_piece(x, y, w, h)

    def paint(f, k):
        fill, outline = TITLE_LOOKS[k]
        if kind == "close" and k == 3:
            fill, outline = (224, 64, 48, 255), (255, 200, 190, 255)
        if kind == "close" and k == 1:
            fill, outline = (168, 36, 26, 255), (255, 180, 170, 255)
        f.alpha_composite(pill(w, h, 4, fill, outline))
        c = (255, 255, 255, 255) if k != 4 else (190, 200, 214, 255)
        o = 1 if k == 1 else 0
        if kind in ("min", "close"):
            g = glyph_min if kind == "min" else glyph_close
            f.alpha_composite(smooth(w, h, lambda d, s: g(d, s, w * s, h * s, c)), (o, o))
        else:
            label = "设置" if kind == "option" else "菜单"
            tw = text_width(label, 12)
            if kind == "option":
                gx = (w - tw - 12) // 2
                gear = smooth(10, 10, lambda d, s: (d.ellipse((0, 0, 10 * s - 1, 10 * s - 1), fill=c),
                                                      d.ellipse((3 * s, 3 * s, 7 * s, 7 * s), fill=(30, 90, 170, 255))))
                f.alpha_composite(gear, (gx + o, (h - 10) // 2 + o))
                text(f, (gx + 12 + o, h // 2 + o), label, 12, c, anchor="lm")
            else:
                gx = (w - tw - 9) // 2
                text(f, (gx + o, h // 2 + o), label, 12, c, anchor="lm")
                ax, ay = gx + tw + 3 + o, h // 2 - 1 + o
                ImageDraw.Draw(f).polygon([(ax, ay), (ax + 6, ay), (ax + 3, ay + 3)], fill=c)
    return skin_strip(w, h, lambda k: back, paint)


def state_look(k, top, bottom, outline, ink, disabled, selected=None):
    """(top, bottom, outline, ink) of a button's frame k (normal, pressed,
    selected, hover, disabled): lighter when hovered, the gradient turned
    over when pressed, the selected frame's own outline, disabled grey."""
    if k == 1:
        return lerp(bottom, (0, 0, 0), 0.12), top, outline, ink
    if k == 2 and selected is not None:
        return top, bottom, selected, ink
    if k == 3:
        return lerp(top, WHITE, 0.35), lerp(bottom, WHITE, 0.22), outline, ink
    if k == 4:
        return disabled
    return top, bottom, outline, ink


USER_BUTTONS = {  # bitmap: (place, label, top, bottom, outline, text)
    1107: (UB_INFO, "个人设置", (120, 186, 250), (44, 118, 214), (16, 64, 140), WHITE),         # 109
    1227: (UB_PAGE1001, "会员", (120, 186, 250), (44, 118, 214), (16, 64, 140), WHITE),          # 110
    1116: (UB_PAGE1002, "充值", (255, 214, 96), (236, 148, 24), (150, 84, 8), (96, 44, 0)),       # 111
}


def user_button(rid, w, h, frames):
    (x, y, pw, ph), label, top, bottom, outline, ink = USER_BUTTONS[rid]
    if (w, h, frames) != (pw, ph, 5):
        raise SystemExit("bitmap %d: the frame places %dx%d five-frame strips" % (rid, pw, ph))
    back = title_piece(x, y, w, h)

    def paint(f, k):
        t, b, o_, ink_ = state_look(k, top, bottom, outline, ink,
                                    ((200, 204, 210), (168, 172, 180), (120, 124, 130), (236, 236, 236)))
        f.alpha_composite(glossy_pill(w, h, 4, t, b, o_))
        o = 1 if k == 1 else 0
        text(f, (w // 2 + o, h // 2 + o), label, 12, ink_, anchor="mm")
    return skin_strip(w, h, lambda k: back, paint)


# -- frame edges ---------------------------------------------------------------

EDGE_COLS = [RIM, (30, 88, 176), (58, 126, 214), (150, 192, 238)]


def foot_column(h=FOOT_H):
    """The bottom band's colours, top to bottom."""
    cols = [RIM, (104, 162, 230)]
    for y in range(h - 3):
        cols.append(lerp(BAND_TOP, BAND_BOTTOM, y / max(1, h - 4)))
    cols.append(RIM)
    return cols


def foot_piece(w, h, left_rim, right_rim):
    if h != FOOT_H:
        raise SystemExit("the bottom band is %d high" % FOOT_H)
    img = Image.new("RGB", (w, h))
    px = img.load()
    cols = foot_column(h)
    for y in range(h):
        for x in range(w):
            px[x, y] = cols[y]
    if left_rim:
        for y in range(h):
            px[0, y] = RIM
    if right_rim:
        for y in range(h):
            px[w - 1, y] = RIM
    return img


def edge_piece(w, h, right):
    if w != EDGE_W:
        raise SystemExit("the side edges are %d wide" % EDGE_W)
    img = Image.new("RGB", (w, h))
    px = img.load()
    for x in range(w):
        c = EDGE_COLS[w - 1 - x] if right else EDGE_COLS[x]
        for y in range(h):
            px[x, y] = c
    return img


# ---------------------------------------------------------------------------
# Glass dialogs: a rounded body under the lobby's title band, a light plate
# below the band that carries the dark title at (86, 33) and the close mark;
# the window takes the picture's size.

GLASS_RIM = (44, 86, 142)
HEADER_TOP = (252, 253, 255)
HEADER_BOTTOM = (204, 220, 238)
INK = (38, 59, 83)
BADGE_SIZE, BADGE_X, BADGE_Y = 28, 50, 31   # left of the title, on the plate


def glass_body(w, h, header, body_top, body_bottom, radius=8):
    import make_skin_art as skin
    img = vgrad(w, h, body_top, body_bottom, "RGBA")
    band = skin.CAPTION_BAND
    head = vgrad(w, header - band, HEADER_TOP, HEADER_BOTTOM, "RGBA")
    img.paste(skin.caption_band(w).convert("RGBA"), (0, 0))
    img.paste(head, (0, band))
    text(img, (32, 6), "Korvel", 12, WHITE, bold=True, shadow=(10, 40, 90))
    d = ImageDraw.Draw(img)
    d.line((0, header, w - 1, header), fill=(150, 176, 206, 255))
    d.line((0, header + 1, w - 1, header + 1), fill=lerp(body_top, WHITE, 0.4) + (255,))
    img.putalpha(round_mask(w, h, radius))
    img.alpha_composite(pill(w, h, radius, (0, 0, 0, 0), GLASS_RIM + (255,)))
    return img


def badge(size, fill, paint_mark):
    def paint(d, s):
        n = size * s
        d.ellipse((s, 2 * s, n - 1, n - 1), fill=(0, 20, 60, 70))
        d.ellipse((0, 0, n - 2 * s, n - 2 * s), fill=fill + (255,), outline=(255, 255, 255, 255), width=2 * s)
        paint_mark(d, s, n - 2 * s)
    return smooth(size, size, paint)


def mark_question(d, s, n):
    d.text((n / 2, n / 2 + s), "?", font=font(int(n * 0.62)), fill=(255, 255, 255, 255), anchor="mm")


def mark_gear(d, s, n):
    c = n / 2
    import math
    pts = []
    for k in range(16):
        r = n * (0.34 if k % 2 == 0 else 0.26)
        a = math.pi * 2 * k / 16
        pts.append((c + r * math.cos(a), c + r * math.sin(a)))
    d.polygon(pts, fill=(255, 255, 255, 255))
    d.ellipse((c - n * 0.11, c - n * 0.11, c + n * 0.11, c + n * 0.11), fill=(52, 120, 204, 255))


# Quit prompt: 410 x 170; text at (40, 85); buttons at y 131 (10, w + 13,
# 2w + 16) and the close mark at (399 - its width, 26).
QUIT_W, QUIT_H = 410, 170
QUIT_BT = (120, 28)
QUIT_CLOSE = (20, 20)


def quit_back(w, h):
    if (w, h) != (QUIT_W, QUIT_H):
        raise SystemExit("LOBBY_QUIT_BACK is %dx%d" % (QUIT_W, QUIT_H))
    img = glass_body(w, h, 64, (244, 248, 252), (222, 232, 242))
    d = ImageDraw.Draw(img)
    d.line((8, 122, w - 9, 122), fill=(186, 204, 224, 255))
    d.line((8, 123, w - 9, 123), fill=(255, 255, 255, 255))
    img.alpha_composite(badge(BADGE_SIZE, (52, 120, 204), mark_question), (BADGE_X, BADGE_Y))
    return img


QUIT_BUTTONS = {  # bitmap: (label, top, bottom, outline, ink)
    1209: ("切换帐号", (250, 252, 255), (206, 222, 240), (90, 122, 160), (0, 50, 101)),     # 1116 log off
    1206: ("退出大厅", (255, 186, 160), (226, 84, 56), (150, 40, 24), (255, 255, 255)),     # 1117 quit
    1208: ("继续游戏", (150, 206, 255), (44, 124, 220), (20, 70, 150), (255, 255, 255)),    # 1118 stay
}


def push_strip(w, h, label, top, bottom, outline, ink, size=14, radius=5):
    """Five frames, corners in the colour key (the buttons are shaped by it)."""
    out = Image.new("RGB", (w * 5, h), KEY)
    for k in range(5):
        t, b, o_, ink_ = state_look(k, top, bottom, outline, ink,
                                    ((236, 236, 236), (212, 212, 212), (160, 160, 160), (150, 150, 150)),
                                    selected=(232, 160, 40))
        body = glossy_pill(w, h, radius, t, b, o_)
        if label:
            o = 1 if k == 1 else 0
            text(body, (w // 2 + o, h // 2 + o), label, size, ink_ + (255,), anchor="mm")
        out.paste(keyed(body), (w * k, 0))
    return out


def close_strip(w, h, keyed_corners=True):
    out = Image.new("RGB", (w * 5, h), KEY)
    looks = [((236, 120, 104), (192, 52, 40)), ((168, 40, 30), (132, 26, 20)), ((236, 120, 104), (192, 52, 40)),
             ((252, 150, 128), (222, 76, 58)), ((200, 200, 200), (168, 168, 168))]
    for k, (t, b) in enumerate(looks):
        body = glossy_pill(w, h, 4 if keyed_corners else 0, t, b, (120, 30, 20) if k != 4 else (130, 130, 130))
        o = 1 if k == 1 else 0
        body.alpha_composite(smooth(w, h, lambda d, s: glyph_close(d, s, w * s, h * s, (255, 255, 255, 255))), (o, o))
        out.paste(keyed(body) if keyed_corners else body.convert("RGB"), (w * k, 0))
    return out


# Status pop-up: 340 x 96; strip at (2, 13), 336 x 81 drawn; frame at (0, 0);
# logo at (5, -1); text at (85, 30); cancel at the bottom right.
STATUS_W, STATUS_H = 340, 96
STATUS_PERIOD = 48


STATUS_TOP, STATUS_BOTTOM = (52, 118, 204), (20, 66, 146)
STATUS_BAND = 70   # rows of the strip: above the rounded bottom corners


def status_back(w, h):
    img = vgrad(w, h, STATUS_TOP, STATUS_BOTTOM, "RGBA")
    img.putalpha(round_mask(w, h, 8))
    img.alpha_composite(pill(w, h, 8, (0, 0, 0, 0), RIM + (255,)))
    return img


def status_effect(w, h):
    """The band from (2, 13): the background's own colours with light
    stripes that fade out towards its bottom, so it joins the background.
    Stripes repeat every STATUS_PERIOD pixels and the strip is that much
    wider than the band (plus 4): the scroll starts over without a jump."""
    if (w, h) != (STATUS_W + 4 + STATUS_PERIOD, STATUS_BAND):
        raise SystemExit("LOBBY_STATUS_EFFECT is %dx%d" % (STATUS_W + 4 + STATUS_PERIOD, STATUS_BAND))
    img = Image.new("RGB", (w, h))
    px = img.load()
    for y in range(h):
        base = lerp(STATUS_TOP, STATUS_BOTTOM, (y + 13) / float(STATUS_H - 1))
        fade = min(1.0, (h - 1 - y) / 24.0)
        for x in range(w):
            p = (x + y) % STATUS_PERIOD
            t = 0.0
            if p < 18:
                t = (0.10 + 0.16 * (1 - abs(p - 9) / 9.0)) * fade
            px[x, y] = lerp(base, WHITE, t)
    return img


def status_frame(w, h):
    if (w, h) != (STATUS_W, STATUS_H):
        raise SystemExit("LOBBY_STATUS_FRAME_BACK is %dx%d" % (STATUS_W, STATUS_H))
    img = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    cap = vgrad(w, 13, (120, 180, 244), (60, 128, 214), "RGBA")
    img.paste(cap, (0, 0))
    d = ImageDraw.Draw(img)
    d.line((0, 12, w - 1, 12), fill=(16, 56, 120, 255))
    d.line((2, 13, w - 3, 13), fill=(255, 255, 255, 60))
    mask = round_mask(w, h, 8)
    a = Image.new("L", (w, h), 0)
    a.paste(img.getchannel("A"))
    from PIL import ImageChops
    img.putalpha(ImageChops.multiply(a, mask))
    img.alpha_composite(pill(w, h, 8, (0, 0, 0, 0), RIM + (255,)))
    return img


def status_logo(w, h):
    return emblem(w)


# System option: 380 x 510; the controls sit on RGB(51, 57, 69) from y 67.
OPTION_W, OPTION_H = 380, 510
OPTION_BACK = (51, 57, 69)


def option_back(w, h):
    if (w, h) != (OPTION_W, OPTION_H):
        raise SystemExit("LOBBY_SERVICE_OPTION_SYSTEM_BACK is %dx%d" % (OPTION_W, OPTION_H))
    img = glass_body(w, h, 60, OPTION_BACK, OPTION_BACK)
    d = ImageDraw.Draw(img)
    d.line((1, 61, w - 2, 61), fill=OPTION_BACK + (255,))
    # Lines under the four group labels; the button row below a line.
    for y in (89, 181, 273, 389):
        d.line((30, y, w - 30, y), fill=(84, 94, 112, 255))
    d.line((12, h - 38, w - 13, h - 38), fill=(84, 94, 112, 255))
    img.alpha_composite(badge(BADGE_SIZE, (52, 120, 204), mark_gear), (BADGE_X, BADGE_Y - 2))
    return img


def choice_strip(w, h, radio):
    """Check or radio frames (normal, checked, focused, hover, disabled) on
    the option dialog's colour."""
    looks = [((120, 150, 190), (70, 78, 94), (52, 60, 74), False),
             ((120, 190, 255), (70, 78, 94), (52, 60, 74), True),
             ((120, 190, 255), (76, 86, 104), (56, 64, 80), False),
             ((160, 210, 255), (90, 104, 128), (64, 76, 96), False),
             ((100, 104, 112), (64, 68, 76), (58, 62, 70), False)]
    out = Image.new("RGB", (w * 5, h), OPTION_BACK)
    for k, (border, top, bottom, marked) in enumerate(looks):
        def paint(d, s, border=border, top=top, marked=marked):
            n = 13 * s
            if radio:
                d.ellipse((0, 0, n - 1, n - 1), fill=top + (255,), outline=border + (255,), width=s)
                if marked:
                    d.ellipse((n * 0.3, n * 0.3, n * 0.7, n * 0.7), fill=(120, 210, 255, 255))
            else:
                d.rounded_rectangle((0, 0, n - 1, n - 1), radius=2 * s, fill=top + (255,), outline=border + (255,),
                                    width=s)
                if marked:
                    d.line([(n * 0.22, n * 0.52), (n * 0.42, n * 0.72), (n * 0.78, n * 0.28)],
                           fill=(120, 230, 140, 255), width=2 * s)
        f = Image.new("RGBA", (w, h), OPTION_BACK + (255,))
        f.alpha_composite(smooth(13, 13, paint), (0, 0))
        out.paste(f.convert("RGB"), (w * k, 0))
    return out


# About box (a region dialog drawn over one picture): title in white at the
# top, texts from x 128 (version at y 69, notice at 89 and 109, link at 129 on
# RGB(216, 222, 227)), OK at (centre, height - 34).
ABOUT_W, ABOUT_H = 400, 260
ABOUT_FACE = (216, 222, 227)


def about_back(w, h):
    if (w, h) != (ABOUT_W, ABOUT_H):
        raise SystemExit("LOBBY_PLAZA_ABOUT_BACK is %dx%d" % (ABOUT_W, ABOUT_H))
    img = Image.new("RGB", (w, h), ABOUT_FACE)
    img.paste(band(w, 26), (0, 0))
    d = ImageDraw.Draw(img)
    d.line((0, 26, w - 1, 26), fill=RIM)
    d.rectangle((0, 0, w - 1, h - 1), outline=RIM)
    # A lighter pane with the emblem and the name left of the texts.
    pane = vgrad(100, 166, (236, 242, 248), (208, 218, 230))
    img.paste(pane, (12, 40))
    d = ImageDraw.Draw(img)
    d.rectangle((12, 40, 111, 205), outline=(170, 186, 204))
    img = overlay(img, emblem(76), (24, 58))
    text(img, (62, 150), "Korvel", 16, (24, 72, 140), bold=True, anchor="mt")
    text(img, (62, 174), "游戏大厅", 12, INK, anchor="mt")
    # The games below the link, the button row below a line.
    text(img, (128, 172), "精彩游戏：麻将 · 斗牛 · 百家乐", 12, (92, 112, 134))
    d = ImageDraw.Draw(img)
    d.line((12, h - 42, w - 13, h - 42), fill=(176, 190, 206))
    d.line((12, h - 41, w - 13, h - 41), fill=(240, 244, 248))
    return img


# ---------------------------------------------------------------------------

def draw(spec, w, h, frames):
    """One picture, named in the tables as "frame:KIND" or "frame:KIND:N"
    (N the service button's number or the bitmap id)."""
    kind, _, rest = spec.partition(":")
    ident = int(rest) if rest else 0
    if kind == "title":
        if (w, h) != (FRAME_W, TITLE_H):
            raise SystemExit("LOBBY_FRAME_TITLE is %dx%d" % (FRAME_W, TITLE_H))
        return title_band().convert("RGBA")
    if kind == "service":
        return service_button(ident, w, h, frames)
    if kind == "title_button":
        return title_button({1108: "min", 1109: "close", 1110: "option", 1226: "menu"}[ident], ident, w, h, frames)
    if kind == "user_button":
        return user_button(ident, w, h, frames)
    if kind == "edge":
        if ident == 1080:
            return edge_piece(w, h, False)
        if ident == 1088:
            return edge_piece(w, h, True)
        return foot_piece(w, h, ident == 1043, ident == 1078)
    if kind == "quit_back":
        return quit_back(w, h)
    if kind == "quit_button":
        label, top, bottom, outline, ink = QUIT_BUTTONS[ident]
        return push_strip(w, h, label, top, bottom, outline, ink)
    if kind == "quit_close" or kind == "option_close":
        return close_strip(w, h, keyed_corners=(kind == "quit_close"))
    if kind == "status_back":
        if (w, h) != (STATUS_W, STATUS_H):
            raise SystemExit("LOBBY_STATUS_BACK is %dx%d" % (STATUS_W, STATUS_H))
        return status_back(w, h)
    if kind == "status_effect":
        return status_effect(w, h)
    if kind == "status_frame":
        return status_frame(w, h)
    if kind == "status_logo":
        return status_logo(w, h)
    if kind == "status_cancel":
        return push_strip(w, h, "", (252, 253, 255), (212, 224, 238), (60, 96, 140), (0, 0, 0), radius=4)
    if kind == "option_back":
        return option_back(w, h)
    if kind in ("option_check", "option_radio"):
        return choice_strip(w, h, kind == "option_radio")
    if kind == "about_back":
        return about_back(w, h)
    raise SystemExit("frame_art.py: unknown kind %s" % kind)
