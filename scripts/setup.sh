#!/usr/bin/env bash
# Installs the Debian packages that the build and the tests need. Quiet and quick when
# everything is already there; runs apt-get update only when something is missing.
set -euo pipefail

packages=(
  build-essential cmake ninja-build python3 pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  rapidjson-dev libutfcpp-dev libbz2-dev zlib1g-dev
  libminizip-dev libjpeg-dev libfreetype-dev fonts-wqy-microhei
  libexpat1-dev libcurl4-openssl-dev
  openjdk-17-jdk-headless
  clang clang-format libclang-rt-14-dev
  libsdl2-dev libsdl2-mixer-dev libpng-dev libsqlite3-dev libcpp-httplib-dev
  librsvg2-bin bsdiff sox libsox-fmt-mp3 espeak-ng xvfb xauth x11-utils imagemagick
  chromium
  libxml2-utils
)

# --optional adds what only the measuring tools use (not CI): the opponent engine of the
# match script tools/xquci/match.py, and valgrind for bench/draw/instructions.sh.
if [ "${1:-}" = "--optional" ]; then
  packages+=(fairy-stockfish valgrind)
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -gt 0 ]; then
  echo "setup: installing ${missing[*]}"
  # sudo resets the environment, so the setting goes on the command line through env.
  as_root=(env DEBIAN_FRONTEND=noninteractive)
  [ "$(id -u)" -ne 0 ] && as_root=(sudo "${as_root[@]}")
  "${as_root[@]}" apt-get update -qq
  "${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi
