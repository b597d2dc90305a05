#!/usr/bin/env python3
"""Draws the lobby's default pictures and builds the demo place database.

Usage: make_lobby_files.py PROGRAM_FOLDER

Writes PROGRAM_FOLDER/DefaultAd/*.png (the placeholders shown where a web
page or advertisement has not loaded) and PROGRAM_FOLDER/ZQWry.Dat (the
place names of the loopback and private address ranges, for the logon
security tip). Everything is drawn or written here; nothing is taken from
elsewhere.
"""
import os
import struct
import sys

from PIL import Image, ImageDraw

# name, size, top colour, bottom colour
PICTURES = [
    ("SysMsg.png", (637, 25), (235, 242, 250), (198, 216, 236)),
    ("SeltSysMsgBack.png", (266, 290), (244, 248, 252), (214, 226, 240)),
    # the logon dialog's panes: (2, 50) below the title band, (87, 0) in it
    # left of the centred title
    ("LogonFrame.png", (476, 95), (104, 166, 232), (38, 100, 184)),
    ("LogonNotice.png", (130, 22), (250, 246, 232), (236, 222, 186)),
    ("QuitLobby.png", (320, 180), (104, 166, 232), (26, 74, 142)),
    ("LobbyLeft.png", (160, 515), (226, 236, 246), (186, 206, 228)),
    ("LobbyBottom.png", (570, 102), (226, 236, 246), (186, 206, 228)),
    ("LobbyRight.png", (266, 70), (226, 236, 246), (186, 206, 228)),
    ("LobbyMiddle.png", (570, 515), (240, 246, 252), (200, 218, 238)),
    # a game's side panel, over its advertisement browser
    ("GameClient.png", (226, 70), (226, 236, 246), (186, 206, 228)),
]


def lerp(a, b, t):
    return tuple(int(round(a[i] + (b[i] - a[i]) * t)) for i in range(3))


def draw_picture(path, size, top, bottom):
    w, h = size
    img = Image.new("RGBA", size)
    draw = ImageDraw.Draw(img)
    for y in range(h):
        c = lerp(top, bottom, y / max(1, h - 1))
        draw.line([(0, y), (w - 1, y)], fill=c + (255,))
    # A soft rim and a diagonal band of light.
    rim = lerp(bottom, (20, 50, 100), 0.5) + (255,)
    draw.rectangle([0, 0, w - 1, h - 1], outline=rim)
    # The bands are blended over the picture, which stays opaque.
    light = Image.new("RGBA", size, (0, 0, 0, 0))
    light_draw = ImageDraw.Draw(light)
    for i in range(0, w + h, 24):
        light_draw.line([(i, 0), (i - h, h)], fill=(255, 255, 255, 40), width=6)
    img = Image.alpha_composite(img, light)
    img.save(path, "PNG")


# The main frame's banner placeholder (picture 0) comes from the frame's art.
BANNER = "SysMsg.png"


def art_modules():
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..")
    sys.dont_write_bytecode = True
    for folder in (("controls", "res"), ("components", "hallres", "res"), ("hall", "frame", "res")):
        path = os.path.join(root, *folder)
        if path not in sys.path:
            sys.path.insert(0, path)


# The plaza's panes and the short message page show pane_art's placeholders.
def draw_pane(path, size, name):
    art_modules()
    import pane_art
    img = pane_art.draw(name)
    if img.size != size:
        raise SystemExit("make_lobby_files %s: drawn %s, wanted %s" % (name, img.size, size))
    img.save(path, "PNG")


def draw_banner(path, size):
    sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "components",
                                    "hallres", "res"))
    sys.dont_write_bytecode = True
    import frame_art
    frame_art.banner(*size).save(path, "PNG")


PANE_NAMES = ("SeltSysMsgBack.png", "LobbyLeft.png", "LobbyBottom.png", "LobbyRight.png", "LobbyMiddle.png")

# The logon dialog's placeholders are the pieces of its background they
# cover, so the dialog looks whole until a page loads: name -> its place.
LOGON_CUTS = {"LogonFrame.png": (2, 50), "LogonNotice.png": (87, 0)}
LOGON_SIZE = (480, 340)  # HallRes's logon background


def draw_logon_cut(path, size, place):
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..")
    sys.dont_write_bytecode = True
    for folder in (("controls", "res"), ("components", "hallres", "res")):
        sys.path.insert(0, os.path.join(root, *folder))
    import plaza_art
    back = plaza_art.logon_back(LOGON_SIZE[0], LOGON_SIZE[1], 1, None)
    x, y = place
    back.crop((x, y, x + size[0], y + size[1])).convert("RGBA").save(path, "PNG")


# ---- the place database ----

def ip(text):
    a, b, c, d = (int(x) for x in text.split("."))
    return (a << 24) | (b << 16) | (c << 8) | d


# start, end, country, area
RANGES = [
    ("0.0.0.0", "0.255.255.255", "保留地址", "本网络"),
    ("1.0.0.0", "9.255.255.255", "互联网", "公网地址"),
    ("10.0.0.0", "10.255.255.255", "局域网", "私有地址"),
    ("11.0.0.0", "126.255.255.255", "互联网", "公网地址"),
    ("127.0.0.0", "127.255.255.255", "本机地址", "本地回环"),
    ("128.0.0.0", "172.15.255.255", "互联网", "公网地址"),
    ("172.16.0.0", "172.31.255.255", "局域网", "私有地址"),
    ("172.32.0.0", "192.167.255.255", "互联网", "公网地址"),
    ("192.168.0.0", "192.168.255.255", "局域网", "私有地址"),
    ("192.169.0.0", "255.255.255.254", "互联网", "公网地址"),
    ("255.255.255.255", "255.255.255.255", "广播地址", "受限广播"),
]


def build_database():
    """The records first, then the index. A country or area met before is
    stored once and redirected to (mode 2), a record whose country and area
    both repeat an earlier record's is redirected whole (mode 1)."""
    out = bytearray(8)
    strings = {}
    places = {}
    index = []
    for start, end, country, area in RANGES:
        record = len(out)
        out += struct.pack("<I", ip(end))
        key = (country, area)
        if key in places:
            out += b"\x01" + struct.pack("<I", places[key])[:3]
        else:
            places[key] = len(out)
            for text in (country, area):
                data = text.encode("gbk")
                if text in strings:
                    out += b"\x02" + struct.pack("<I", strings[text])[:3]
                else:
                    strings[text] = len(out)
                    out += data + b"\x00"
        index.append((ip(start), record))
    first = len(out)
    for start, record in index:
        out += struct.pack("<I", start) + struct.pack("<I", record)[:3]
    last = len(out) - 7
    out[0:8] = struct.pack("<II", first, last)
    return bytes(out)


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    folder = sys.argv[1]
    ad = os.path.join(folder, "DefaultAd")
    os.makedirs(ad, exist_ok=True)
    for name, size, top, bottom in PICTURES:
        if name == BANNER:
            draw_banner(os.path.join(ad, name), size)
        elif name in LOGON_CUTS:
            draw_logon_cut(os.path.join(ad, name), size, LOGON_CUTS[name])
        elif name in PANE_NAMES:
            draw_pane(os.path.join(ad, name), size, name)
        else:
            draw_picture(os.path.join(ad, name), size, top, bottom)
    with open(os.path.join(folder, "ZQWry.Dat"), "wb") as f:
        f.write(build_database())


if __name__ == "__main__":
    main()
