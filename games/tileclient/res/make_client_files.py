#!/usr/bin/env python3
"""Makes TileClient's own files: its icon and its sounds and voices.

Usage: make_client_files.py ART_FOLDER PROGRAM_FOLDER

  ART_FOLDER/TileClient.ico       icon 128 of TileClient.rc: a tile in the
                                  lobby's blue and gold with the wildcard
                                  mark, 16, 32 and 48 pixels
  PROGRAM_FOLDER/TileClient/Sound/
    GAME_START, DRAW_SICE, SEND_CARD, OUT_CARD, GAME_WIN, GAME_LOST,
    GAME_END, GAME_WARN .wav      the event sounds, tones made here
    PT/, PT/Girl/                 the first voice set, male and female:
                                  W_<v>, S_<v>, T_<v> (characters, bamboos,
                                  dots), F_1..F_7 (the honours), CHI, PENG,
                                  GANG, TING, CHI_HU, REPLACE .wav
    GZ/万/WANG-<m|w><v>, GZ/条/TIAO-<m|w><v> (TIAO-<m|w>11..13 for the one
    of bamboos), GZ/筒/TONG-<m|w><v> .wav
                                  the second voice set's tile names
    GZ/男/, GZ/女/                 its calls: 碰/碰1-3, 杠/打杠1-2, 杠/明杠1-2,
                                  杠/暗杠1-3, 报听, 自摸/自摸1-5, 胡/胡1-6 .wav
  PROGRAM_FOLDER/TileWild/sound/BACKGROUND.mp3
                                  the background music, a slow pentatonic
                                  tune (sox)

The voices are espeak-ng's Mandarin (a female and a male variant), made
8-bit 11 kHz mono waves by sox. Needs the Debian packages espeak-ng, sox
and libsox-fmt-mp3.
"""
import concurrent.futures
import math
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import wave

from PIL import Image, ImageDraw

HERE = os.path.dirname(os.path.abspath(__file__))
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(HERE, "..", "..", "..", "components", "hallres", "res"))
import make_hallres_art as hallres  # noqa: E402  the lobby's icon writer (32-bit images with a mask)

NUMBERS = "一二三四五六七八九"
HONOURS = ["东风", "南风", "西风", "北风", "红中", "发财", "白板"]
VOICES = {"m": ["-v", "cmn+m3", "-p", "40", "-s", "170"],
          "w": ["-v", "cmn+f3", "-p", "70", "-s", "170"]}
RATE = 11025

# The event sounds: (frequency Hz, milliseconds) notes.
EVENTS = {
    "GAME_START": [(523, 90), (659, 90), (784, 160)],
    "DRAW_SICE": [(330, 30), (0, 20)] * 5,
    "SEND_CARD": [(880, 35)],
    "OUT_CARD": [(440, 60)],
    "GAME_WIN": [(523, 100), (659, 100), (784, 100), (1046, 220)],
    "GAME_LOST": [(392, 160), (330, 160), (262, 260)],
    "GAME_END": [(440, 150), (440, 150)],
    "GAME_WARN": [(988, 70), (0, 50), (988, 70)],
}


def need(tool, package):
    if shutil.which(tool) is None:
        sys.exit("make_client_files.py: %s is missing (Debian package %s)" % (tool, package))


def write_tones(path, notes):
    frames = bytearray()
    for freq, ms in notes:
        count = RATE * ms // 1000
        for i in range(count):
            fade = min(1.0, i / 40.0, (count - i) / 40.0)
            value = math.sin(2 * math.pi * freq * i / RATE) * 0.5 * fade if freq else 0.0
            frames.append(int(128 + 120 * value))
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(1)
        w.setframerate(RATE)
        w.writeframes(bytes(frames))


def speak(job):
    text, sex, target, work = job
    raw = os.path.join(work, "%d.wav" % abs(hash(target)))
    subprocess.run(["espeak-ng", *VOICES[sex], "-w", raw, text], check=True, stderr=subprocess.PIPE)
    subprocess.run(["sox", raw, "-r", str(RATE), "-c", "1", "-b", "8", target], check=True, stderr=subprocess.PIPE)
    os.remove(raw)


def voice_jobs(sound, work):
    jobs = []
    for folder, sex in (("PT", "m"), (os.path.join("PT", "Girl"), "w")):
        base = os.path.join(sound, folder)
        for prefix, suit in (("W", "万"), ("S", "条"), ("T", "筒")):
            for v in range(1, 10):
                jobs.append((NUMBERS[v - 1] + suit, sex, os.path.join(base, "%s_%d.wav" % (prefix, v))))
        for v in range(1, 8):
            jobs.append((HONOURS[v - 1], sex, os.path.join(base, "F_%d.wav" % v)))
        for name, text in (("CHI", "吃"), ("PENG", "碰"), ("GANG", "杠"), ("TING", "听"), ("CHI_HU", "胡了"),
                           ("REPLACE", "补花")):
            jobs.append((text, sex, os.path.join(base, name + ".wav")))
    gz = os.path.join(sound, "GZ")
    for sex in ("m", "w"):
        for folder, prefix in (("万", "WANG"), ("条", "TIAO"), ("筒", "TONG")):
            for v in range(1, 10):
                jobs.append((NUMBERS[v - 1] + folder, sex, os.path.join(gz, folder, "%s-%s%d.wav" % (prefix, sex, v))))
        for variant, text in ((1, "幺鸡"), (2, "一条"), (3, "小鸟")):
            jobs.append((text, sex, os.path.join(gz, "条", "TIAO-%s1%d.wav" % (sex, variant))))
        calls = os.path.join(gz, "男" if sex == "m" else "女")
        for i, text in enumerate(("碰", "碰了", "碰一个"), 1):
            jobs.append((text, sex, os.path.join(calls, "碰", "碰%d.wav" % i)))
        for i, text in enumerate(("杠", "杠了"), 1):
            jobs.append((text, sex, os.path.join(calls, "杠", "打杠%d.wav" % i)))
            jobs.append(("明" + text, sex, os.path.join(calls, "杠", "明杠%d.wav" % i)))
        for i, text in enumerate(("暗杠", "暗杠了", "来个暗杠"), 1):
            jobs.append((text, sex, os.path.join(calls, "杠", "暗杠%d.wav" % i)))
        jobs.append(("报听", sex, os.path.join(calls, "报听.wav")))
        for i, text in enumerate(("自摸", "自摸了", "自摸胡", "我自摸", "自摸啦"), 1):
            jobs.append((text, sex, os.path.join(calls, "自摸", "自摸%d.wav" % i)))
        for i, text in enumerate(("胡", "胡了", "我胡了", "胡啦", "和了", "我和了"), 1):
            jobs.append((text, sex, os.path.join(calls, "胡", "胡%d.wav" % i)))
    return [job + (work,) for job in jobs]


def draw_icon(path):
    big = Image.new("RGBA", (96, 96), (0, 0, 0, 0))
    d = ImageDraw.Draw(big)
    d.rounded_rectangle((4, 4, 91, 91), radius=18, fill=(22, 86, 168, 255), outline=(10, 46, 104, 255), width=3)
    d.rounded_rectangle((24, 14, 71, 81), radius=8, fill=(250, 246, 232, 255), outline=(196, 150, 40, 255), width=4)
    d.rectangle((32, 28, 63, 34), fill=(200, 30, 30, 255))
    d.rectangle((45, 22, 50, 74), fill=(200, 30, 30, 255))
    d.rectangle((32, 40, 63, 58), outline=(200, 30, 30, 255), width=5)
    d.ellipse((60, 62, 82, 84), fill=(232, 186, 60, 255), outline=(150, 100, 10, 255), width=2)
    images = [big.resize((n, n), Image.LANCZOS) for n in (48, 32, 16)]
    hallres.write_icon(path, images)


def background_music(path, work):
    notes = [262, 294, 330, 392, 440, 392, 330, 294, 262, 330, 392, 523, 440, 392, 330, 262]
    parts = []
    for i, f in enumerate(notes):
        part = os.path.join(work, "n%02d.wav" % i)
        subprocess.run(["sox", "-n", "-r", "22050", "-c", "1", part, "synth", "0.45", "sine", str(f),
                        "fade", "0.02", "0.45", "0.15", "vol", "0.4"], check=True, stderr=subprocess.PIPE)
        parts.append(part)
    try:
        subprocess.run(["sox", *parts, "-C", "48", path], check=True, stderr=subprocess.PIPE)
    except subprocess.CalledProcessError:
        sys.exit("make_client_files.py: sox cannot write MP3 (Debian package libsox-fmt-mp3)")


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    art, program = sys.argv[1], sys.argv[2]
    need("espeak-ng", "espeak-ng")
    need("sox", "sox")
    os.makedirs(art, exist_ok=True)
    draw_icon(os.path.join(art, "TileClient.ico"))
    sound = os.path.join(program, "TileClient", "Sound")
    os.makedirs(sound, exist_ok=True)
    for name, notes in EVENTS.items():
        write_tones(os.path.join(sound, name + ".wav"), notes)
    with tempfile.TemporaryDirectory() as work:
        jobs = voice_jobs(sound, work)
        for job in jobs:
            os.makedirs(os.path.dirname(job[2]), exist_ok=True)
        with concurrent.futures.ThreadPoolExecutor(8) as pool:
            list(pool.map(speak, jobs))
        music = os.path.join(program, "TileWild", "sound")
        os.makedirs(music, exist_ok=True)
        background_music(os.path.join(music, "BACKGROUND.mp3"), work)
    # The stamp the build waits on.
    with open(os.path.join(art, "client_files.stamp"), "w") as f:
        f.write("%d voices\n" % len(jobs))


if __name__ == "__main__":
    main()
