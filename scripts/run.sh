#!/usr/bin/env bash
# Sets up the machine, builds the release tree and starts the game on the desktop host.
# Options go to the host (build/release/bin/zorodari-desktop --help lists them).
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release

host=build/release/bin/zorodari-desktop
headless=0
for a in "$@"; do [ "$a" = "--headless" ] && headless=1; done
if [ "$headless" = 0 ] && [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display here. Run the game headless, for example:"
  echo "  $host --headless --seconds 10 --keys \"22,22,23@2.0\" --screenshot shot.png"
  echo "or under a virtual display: xvfb-run -a $0"
  exit 2
fi

# The local game server is the default server of the game (ZORO_LOCAL_SERVER=0: none).
if [ "${ZORO_LOCAL_SERVER:-1}" = 1 ]; then
  data="${ZORO_SERVER_DATA:-${XDG_DATA_HOME:-$HOME/.local/share}/zorodari/gameserver}"
  mkdir -p "$data"
  build/release/bin/zoro_local_gameserver --port "${ZORO_SERVER_PORT:-8080}" --data "$data" \
    >"$data/server.out" 2>"$data/server.log" &
  server_pid=$!
  trap 'kill "$server_pid" 2>/dev/null || true; wait "$server_pid" 2>/dev/null || true' EXIT
fi
status=0
"$host" "$@" || status=$?
exit $status
