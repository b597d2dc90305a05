#!/usr/bin/env python3
"""Writes the small pictures of the GDI test DLL into the given folder.

art_rgba.png  8 x 4, RGBA: known opaque, half-transparent and clear pixels.
art_rgb.png   3 x 2, RGB without alpha.
art.bmp       6 x 3, 24-bit bitmap with magenta key pixels.
art_bad.png   bytes that are not a picture.
"""
import os
import struct
import sys
import zlib


def chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def png(width, height, rows, colour_type):
    raw = b"".join(b"\x00" + bytes(row) for row in rows)
    head = struct.pack(">IIBBBBB", width, height, 8, colour_type, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", head) +
            chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def rgba_pixel(x, y):
    # The pixels the tests read back; the rest is an opaque ramp.
    special = {
        (0, 0): (255, 0, 0, 255),      # opaque red
        (1, 0): (50, 100, 200, 128),   # red 50, green 100, blue 200, half alpha
        (2, 0): (0, 0, 0, 0),          # clear
        (3, 0): (0, 255, 0, 255),      # opaque green
        (7, 3): (10, 20, 30, 255),     # bottom-right corner
    }
    return special.get((x, y), (x * 30, y * 60, 128, 255))


def rgb_pixel(x, y):
    return ((10, 20, 30), (40, 50, 60), (70, 80, 90),
            (100, 110, 120), (130, 140, 150), (160, 170, 180))[y * 3 + x]


def bmp_pixel(x, y):
    # Top row: red, magenta, blue, magenta, green, white; below: grey.
    if y == 0:
        return ((255, 0, 0), (255, 0, 255), (0, 0, 255), (255, 0, 255), (0, 255, 0), (255, 255, 255))[x]
    return (128, 128, 128)


def bmp(width, height, pixel):
    row_size = (width * 3 + 3) & ~3
    rows = []
    for y in range(height - 1, -1, -1):            # bottom-up
        row = b"".join(bytes((b, g, r)) for r, g, b in (pixel(x, y) for x in range(width)))
        rows.append(row + b"\x00" * (row_size - len(row)))
    data = b"".join(rows)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    head = struct.pack("<2sIHHI", b"BM", 14 + len(info) + len(data), 0, 0, 14 + len(info))
    return head + info + data


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else "."
    os.makedirs(out, exist_ok=True)
    files = {
        "art_rgba.png": png(8, 4, [[c for x in range(8) for c in rgba_pixel(x, y)] for y in range(4)], 6),
        "art_rgb.png": png(3, 2, [[c for x in range(3) for c in rgb_pixel(x, y)] for y in range(2)], 2),
        "art.bmp": bmp(6, 3, bmp_pixel),
        "art_bad.png": b"\x89PNG not really a picture",
    }
    for name, data in files.items():
        with open(os.path.join(out, name), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()
