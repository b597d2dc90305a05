#!/usr/bin/env python3
"""Makes the baccarat program's sounds with sox.

Usage: make_baccarat_sounds.py WAVE_FOLDER PROGRAM_FOLDER

  WAVE_FOLDER\\END_WIN.wav, END_LOST.wav, END_DRAW.wav
        the end-of-game sounds, WAVE resources of the program
        (baccarat_sounds.rc in the same folder lists them)
  PROGRAM_FOLDER\\Baccarat\\sound\\*.mp3
        BACK_GROUND (the looped table music), GAME_START, TIME_WARIMG (the
        clock's last seconds), ADD_GOLD (a chip), CHEER1 to CHEER3 (a
        5,000,000 chip), DISPATCH_CARD (a card dealt)

Waves are 16-bit PCM mono at 22,050 Hz. Needs the Debian packages sox and
libsox-fmt-mp3.
"""
import os
import shutil
import subprocess
import sys
import tempfile

RATE = ["-r", "22050", "-c", "1", "-b", "16", "-e", "signed-integer"]

# name -> list of sox effect chains, one per part; the parts are joined.
WAVES = {
    # a rising major arpeggio
    "END_WIN": [["synth", "0.12", "pluck", "C5"], ["synth", "0.12", "pluck", "E5"],
                ["synth", "0.12", "pluck", "G5"], ["synth", "0.35", "pluck", "C6", "fade", "0", "0.35", "0.2"]],
    # a falling minor line
    "END_LOST": [["synth", "0.18", "triangle", "A4"], ["synth", "0.18", "triangle", "F4"],
                 ["synth", "0.45", "triangle", "D4", "fade", "0", "0.45", "0.3"]],
    # the same note twice
    "END_DRAW": [["synth", "0.15", "sine", "G4"], ["synth", "0.3", "sine", "G4", "fade", "0", "0.3", "0.2"]],
}

MP3S = {
    "GAME_START": [["synth", "0.2", "pluck", "G4"], ["synth", "0.2", "pluck", "C5"],
                   ["synth", "0.5", "pluck", "E5", "fade", "0", "0.5", "0.3"]],
    "TIME_WARIMG": [["synth", "0.08", "square", "1200", "vol", "0.3", "fade", "0", "0.08", "0.04"]],
    "ADD_GOLD": [["synth", "0.06", "pluck", "E6"], ["synth", "0.18", "pluck", "B6", "fade", "0", "0.18", "0.12"]],
    "DISPATCH_CARD": [["synth", "0.15", "brownnoise", "highpass", "1500", "vol", "0.6", "fade", "0.01", "0.15", "0.1"]],
    "CHEER1": [["synth", "1.2", "pinknoise", "tremolo", "9", "60", "fade", "0.1", "1.2", "0.5", "vol", "0.5"]],
    "CHEER2": [["synth", "1.0", "pinknoise", "tremolo", "6", "50", "fade", "0.05", "1.0", "0.4", "vol", "0.5"]],
    "CHEER3": [["synth", "1.4", "pinknoise", "tremolo", "12", "70", "fade", "0.2", "1.4", "0.6", "vol", "0.5"]],
    # a slow calm tune of eight notes over a low fifth
    "BACK_GROUND": [["synth", "0.8", "sine", note, "sine", "mix", low, "vol", "0.25", "fade", "0.05", "0.8", "0.2"]
                    for note, low in [("E4", "A2"), ("G4", "A2"), ("A4", "E3"), ("C5", "E3"),
                                      ("B4", "G2"), ("G4", "G2"), ("A4", "A2"), ("E4", "A2")]],
}


def sox(*args):
    subprocess.run(["sox", *args], check=True, stderr=subprocess.PIPE)


def render(parts, target, scratch):
    files = []
    for i, chain in enumerate(parts):
        part = os.path.join(scratch, "part%d.wav" % i)
        sox("-n", *RATE, part, *chain)
        files.append(part)
    if target.endswith(".wav"):
        sox(*files, *RATE, target)
    else:
        joined = os.path.join(scratch, "joined.wav")
        sox(*files, joined)
        sox(joined, "-C", "64", target)
    for f in files:
        os.remove(f)


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: make_baccarat_sounds.py WAVE_FOLDER PROGRAM_FOLDER")
    if shutil.which("sox") is None:
        sys.exit("make_baccarat_sounds.py: sox is missing (Debian packages sox and libsox-fmt-mp3)")
    waves, program = sys.argv[1], sys.argv[2]
    sounds = os.path.join(program, "Baccarat", "sound")
    os.makedirs(waves, exist_ok=True)
    os.makedirs(sounds, exist_ok=True)
    with tempfile.TemporaryDirectory() as scratch:
        for name, parts in WAVES.items():
            render(parts, os.path.join(waves, name + ".wav"), scratch)
        for name, parts in MP3S.items():
            render(parts, os.path.join(sounds, name + ".mp3"), scratch)
    with open(os.path.join(waves, "baccarat_sounds.rc"), "w", encoding="utf-8") as f:
        f.write("// Written by make_baccarat_sounds.py.\n")
        for name in WAVES:
            f.write('%s WAVE "%s.wav"\n' % (name, name))


if __name__ == "__main__":
    main()
