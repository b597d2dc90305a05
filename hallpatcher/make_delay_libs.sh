#!/usr/bin/env bash
# Delay-load import libraries for HallPatcher: for each NAME, lib NAME.a in
# OUTPUT_FOLDER built from the toolchain's import library libNAME.a, so that
# -lNAME of HallPatcher's link takes the DLL at its first call (from the
# system folder, see UpdateApp.cpp) instead of at load.
# Usage: make_delay_libs.sh OUTPUT_FOLDER DLLTOOL NM CC NAME...
set -euo pipefail
out=$1 dlltool=$2 nm=$3 cc=$4
shift 4
mkdir -p "$out"
for name in "$@"; do
  lib=$("$cc" -print-file-name="lib$name.a")
  [ -f "$lib" ] || { echo "make_delay_libs: no lib$name.a" >&2; exit 1; }
  def=$out/$name.def
  { echo "LIBRARY $name.dll"; echo EXPORTS
    "$nm" -g "$lib" | awk '$2 == "T" && $3 ~ /^_[A-Za-z]/ { print substr($3, 2) }' | sort -u; } >"$def"
  "$dlltool" --input-def "$def" --dllname "$name.dll" --kill-at --output-delaylib "$out/lib$name.a.tmp"
  mv "$out/lib$name.a.tmp" "$out/lib$name.a"
done
