#!/usr/bin/env bash
# Delay-load import libraries for HallPatcher: for each NAME, lib NAME.a in
# OUTPUT_FOLDER built from the toolchain's import library libNAME.a, so that
# -lNAME of HallPatcher's link takes the DLL at its first call (from the
# system folder, see UpdateApp.cpp) instead of at load.
# dlltool puts the delay-load slots in .idata sections, which this linker
# takes for the load-time import table (the thunks then link to empty
# slots): they are moved to .data (the slots the helper writes) and .rdata.
# Usage: make_delay_libs.sh OUTPUT_FOLDER DLLTOOL NM OBJCOPY AR CC NAME...
set -euo pipefail
out=$1 dlltool=$2 nm=$3 objcopy=$4 ar=$5 cc=$6
shift 6
mkdir -p "$out"
for name in "$@"; do
  lib=$("$cc" -print-file-name="lib$name.a")
  [ -f "$lib" ] || { echo "make_delay_libs: no lib$name.a" >&2; exit 1; }
  def=$out/$name.def
  { echo "LIBRARY $name.dll"; echo EXPORTS
    "$nm" -g "$lib" | awk '$2 == "T" && $3 ~ /^_[A-Za-z]/ { print substr($3, 2) }' | sort -u; } >"$def"
  work=$out/$name.work
  rm -rf "$work" && mkdir -p "$work"
  "$dlltool" --input-def "$def" --dllname "$name.dll" --kill-at --output-delaylib "$work/delay.a"
  (cd "$work" && "$ar" x delay.a && rm delay.a)
  for o in "$work"/*.o; do
    "$objcopy" --rename-section '.idata$5=.data$dl5' --rename-section '.idata$4=.rdata$dl4' \
      --rename-section '.idata$6=.rdata$dl6' --rename-section '.idata$7=.rdata$dl7' \
      --rename-section '.idata$2=.rdata$dl2' "$o"
  done
  rm -f "$out/lib$name.a.tmp"
  "$ar" rcs "$out/lib$name.a.tmp" "$work"/*.o
  rm -rf "$work"
  mv "$out/lib$name.a.tmp" "$out/lib$name.a"
done
