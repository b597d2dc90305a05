#!/bin/sh
# Makes the sound test's fixtures in OUTDIR: a short two-note chime as 16-bit
# PCM WAV and as MP3 (sox; MP3 needs libsox-fmt-mp3).
set -eu
out=${1:?usage: make_sounds.sh OUTDIR}
if ! command -v sox >/dev/null 2>&1; then
  echo "make_sounds.sh: sox is missing (Debian package sox)" >&2; exit 1
fi
mkdir -p "$out"
sox -n -r 22050 -c 1 -b 16 "$out/chime.wav" synth 0.3 pluck E5 synth 0.3 pluck A5 : \
    synth 0.4 pluck A5 fade 0 0.4 0.15 gain -3
sox "$out/chime.wav" -C 64 "$out/chime.mp3" 2>"$out/mp3.err" || {
  echo "make_sounds.sh: sox cannot write MP3 (Debian package libsox-fmt-mp3)" >&2; exit 1; }
rm -f "$out/mp3.err"
