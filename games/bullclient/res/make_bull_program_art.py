#!/usr/bin/env python3
"""Draws BullClient's program icon and makes its sounds, for BullClient.rc.

Usage: make_bull_program_art.py OUTPUT_FOLDER

  icon_128.ico   the lobby's blue tile with an ox chip on it (16 to 64 px)
  snd_<NAME>.wav 16-bit mono 22050 Hz waves, synthesised here:
      ADD_GOLD       a short chip click
      DISPATCH_CARD  a soft card swish
      GAME_START     a rising three-note chime
      TIME_WARIMG    a short double beep (the clock's last seconds)
      END_WIN        a bright rising arpeggio
      END_LOST       a falling two-note tone
      END_DRAW       one plain note
"""
import math
import os
import random
import struct
import sys
import wave

from PIL import Image, ImageDraw

HERE = os.path.dirname(os.path.abspath(__file__))
sys.dont_write_bytecode = True
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "..", "..", "components", "hallres", "res"))
import make_bull_widget_art as widgets  # noqa: E402  the chips' drawing
import make_hallres_art as hallres  # noqa: E402  the lobby's icon file writer

RATE = 22050


def icon_image(size):
    img = Image.new("RGBA", (size, size), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    r = max(2, size // 6)
    d.rounded_rectangle((0, 0, size - 1, size - 1), radius=r, fill=(38, 100, 184, 255), outline=(26, 74, 142, 255))
    chip = widgets.chip(1000000)
    w = max(8, size * 13 // 16)
    h = max(5, chip.height * w // chip.width)
    chip = chip.resize((w, h), Image.LANCZOS)
    img.alpha_composite(chip, ((size - w) // 2, (size - h) // 2))
    return img


def tone(freq, seconds, volume=0.5, decay=6.0):
    n = int(RATE * seconds)
    return [volume * math.exp(-decay * i / RATE) * math.sin(2 * math.pi * freq * i / RATE) for i in range(n)]


def silence(seconds):
    return [0.0] * int(RATE * seconds)


def noise(seconds, volume=0.3, seed=7):
    rng = random.Random(seed)
    n = int(RATE * seconds)
    out, last = [], 0.0
    for i in range(n):
        last = 0.7 * last + 0.3 * rng.uniform(-1, 1)   # a soft, low-passed swish
        env = math.sin(math.pi * i / n)
        out.append(volume * env * last)
    return out


def mix(*parts):
    n = max(len(p) for p in parts)
    return [sum(p[i] for p in parts if i < len(p)) for i in range(n)]


SOUNDS = {
    "ADD_GOLD": lambda: mix(tone(2400, 0.06, 0.4, 60), tone(3300, 0.05, 0.25, 80)),
    "DISPATCH_CARD": lambda: noise(0.12),
    "GAME_START": lambda: tone(523, 0.15, 0.4, 8) + tone(659, 0.15, 0.4, 8) + tone(784, 0.3, 0.45, 6),
    "TIME_WARIMG": lambda: tone(1000, 0.08, 0.4, 10) + silence(0.06) + tone(1000, 0.08, 0.4, 10),
    "END_WIN": lambda: tone(659, 0.1, 0.4, 8) + tone(784, 0.1, 0.4, 8) + tone(988, 0.1, 0.4, 8)
    + tone(1319, 0.35, 0.45, 5),
    "END_LOST": lambda: tone(392, 0.25, 0.4, 4) + tone(262, 0.45, 0.4, 3),
    "END_DRAW": lambda: tone(440, 0.35, 0.4, 5),
}


def write_wave(path, samples):
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(struct.pack("<h", max(-32767, min(32767, int(s * 32767)))) for s in samples))


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: make_bull_program_art.py OUTPUT_FOLDER")
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    hallres.write_icon(os.path.join(out, "icon_128.ico"), [icon_image(s) for s in (16, 20, 24, 32, 48, 64)])
    for name, make in SOUNDS.items():
        write_wave(os.path.join(out, "snd_%s.wav" % name), make())


if __name__ == "__main__":
    main()
