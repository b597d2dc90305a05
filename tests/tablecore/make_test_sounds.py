#!/usr/bin/env python3
"""Makes the sound fixtures of TableCore's tests in OUTDIR.

Waves made with sox: 16-bit PCM mono, 8-bit PCM stereo, IMA ADPCM (a format
with extra bytes) and A-law (a non-PCM format without them); the rest is cut
or written byte by byte from them: the PCM wave cut inside its data chunk,
cut inside its format chunk, a format chunk claiming more extra bytes than it
holds, a RIFF of another form, a data chunk of 0 bytes. Two MP3s (sox with
libsox-fmt-mp3): a short chime and a longer tune.
"""
import os
import shutil
import struct
import subprocess
import sys


def sox(*args):
    subprocess.run(["sox", *args], check=True, stderr=subprocess.PIPE)


def chunk(fourcc, body):
    pad = b"\0" if len(body) % 2 else b""
    return fourcc + struct.pack("<I", len(body)) + body + pad


def riff(form, *chunks):
    body = form + b"".join(chunks)
    return b"RIFF" + struct.pack("<I", len(body)) + body


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: make_test_sounds.py OUTDIR")
    out = sys.argv[1]
    if shutil.which("sox") is None:
        sys.exit("make_test_sounds.py: sox is missing (Debian package sox)")
    os.makedirs(out, exist_ok=True)
    path = lambda name: os.path.join(out, name)

    sox("-n", "-r", "22050", "-c", "1", "-b", "16", "-e", "signed-integer", path("pcm16.wav"),
        "synth", "0.3", "pluck", "E5", "fade", "0", "0.3", "0.1")
    sox("-n", "-r", "11025", "-c", "2", "-b", "8", "-e", "unsigned-integer", path("pcm8_stereo.wav"),
        "synth", "0.2", "sine", "440", "sine", "660")
    sox(path("pcm16.wav"), "-e", "ima-adpcm", path("adpcm.wav"))
    sox(path("pcm16.wav"), "-e", "a-law", path("alaw.wav"))

    with open(path("pcm16.wav"), "rb") as f:
        pcm = f.read()
    assert pcm[36:40] == b"data", "sox wrote more than fmt before data"
    with open(path("cut_data.wav"), "wb") as f:
        f.write(pcm[:44 + 5000])
    with open(path("cut_format.wav"), "wb") as f:
        f.write(pcm[:30])

    fmt_adpcm = struct.pack("<HHIIHH", 0x11, 1, 22050, 11100, 512, 4)
    # cbSize 40 in a chunk with room for 2 extra bytes
    bad_extra = riff(b"WAVE", chunk(b"fmt ", fmt_adpcm + struct.pack("<HH", 40, 1017)),
                     chunk(b"data", b"\x11" * 512))
    with open(path("bad_extra.wav"), "wb") as f:
        f.write(bad_extra)
    with open(path("avi_form.wav"), "wb") as f:
        f.write(riff(b"AVI ", chunk(b"fmt ", pcm[20:36]), chunk(b"data", pcm[44:144])))
    with open(path("empty_data.wav"), "wb") as f:
        f.write(riff(b"WAVE", chunk(b"fmt ", pcm[20:36]), chunk(b"data", b"")))
    with open(path("no_data.wav"), "wb") as f:
        f.write(riff(b"WAVE", chunk(b"fmt ", pcm[20:36])))

    try:
        sox(path("pcm16.wav"), "-C", "64", path("chime.mp3"))
        sox("-n", "-r", "22050", "-c", "1", path("tune.mp3"), "synth", "1.5", "pluck", "C5", "pluck", "G5",
            "fade", "0", "1.5", "0.3")
    except subprocess.CalledProcessError:
        sys.exit("make_test_sounds.py: sox cannot write MP3 (Debian package libsox-fmt-mp3)")


if __name__ == "__main__":
    main()
