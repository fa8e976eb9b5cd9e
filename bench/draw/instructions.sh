#!/usr/bin/env bash
# Instructions per board frame, the engine's against bare SDL's, counted by callgrind (not
# by time, so independent of the machine's load). Usage: instructions.sh [bench_draw] [frames]
set -euo pipefail
bench=${1:-build/release/bin/bench_draw}
frames=${2:-20}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
count() {  # the instructions spent inside one function and what it calls
  SDL_VIDEODRIVER=offscreen valgrind --tool=callgrind --callgrind-out-file="$out/$1.out" \
    --toggle-collect="$1*" "$bench" --instructions "$frames" >/dev/null 2>&1
  callgrind_annotate "$out/$1.out" 2>/dev/null | awk '/PROGRAM TOTALS/ { gsub(",", "", $1); print $1 }'
}
engine=$(count '*engineFrames')
bare=$(count '*bareFrames')
awk -v e="$engine" -v b="$bare" -v n="$frames" 'BEGIN {
  printf "engine   %.1f M instructions a frame\n", e / n / 1e6
  printf "bare SDL %.1f M instructions a frame\n", b / n / 1e6
  printf "ratio    %.2f\n", e / b }'
