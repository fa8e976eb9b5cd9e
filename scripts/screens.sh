#!/usr/bin/env bash
# Draws every screen in its main states headless into build/screens/ (PNG files and an
# index.html that shows them side by side). Every test program named *_screens in the debug
# tree takes part: it saves its states into $ZORO_SCREENS_DIR.
set -euo pipefail
cd "$(dirname "$0")/.."

cmake --preset debug >/dev/null
cmake --build --preset debug
out=build/screens
rm -rf "$out"
mkdir -p "$out"
for program in build/debug/bin/*_screens; do
  [ -x "$program" ] || continue
  ZORO_SCREENS_DIR="$PWD/$out" SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy "$program" \
    >"$out/$(basename "$program").log" 2>&1 || { cat "$out/$(basename "$program").log"; exit 1; }
done
{
  echo '<!doctype html><meta charset="utf-8"><title>Screens</title>'
  echo '<style>body{background:#222;color:#eee;font-family:sans-serif}figure{display:inline-block;margin:8px}img{width:560px;border:1px solid #555}</style>'
  for f in "$out"/*.png; do
    [ -e "$f" ] || continue
    n=$(basename "$f")
    echo "<figure><img src=\"$n\"><figcaption>${n%.png}</figcaption></figure>"
  done
} >"$out/index.html"
echo "Screens in $out/index.html"
