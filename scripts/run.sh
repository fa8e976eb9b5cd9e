#!/usr/bin/env bash
# Sets up the machine, builds the release tree and starts the game on the desktop host.
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release

if [ -x build/release/bin/zorodari-desktop ]; then
  exec build/release/bin/zorodari-desktop "$@"
fi
echo "Built build/release/lib/libzorodari.so."
echo "The game cannot start yet: the desktop host and the start-up screens are not built."
