#!/usr/bin/env bash
# Sets up the machine, builds the release tree and starts the game: the local game server on
# 127.0.0.1 (the game's default server) and the desktop host, which logs in to it. Options go to
# the host (build/release/bin/zorodari-desktop --help lists them). ZORO_SERVER_PORT picks the
# server's port (default 8080), ZORO_SERVER_DATA its data folder (default
# $XDG_DATA_HOME/zorodari/gameserver); ZORO_LOCAL_SERVER=0 starts no server.
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release --target zorodari-desktop zoro_local_gameserver zoro_resources

host=build/release/bin/zorodari-desktop
server=build/release/bin/zoro_local_gameserver
headless=0
for a in "$@"; do [ "$a" = "--headless" ] && headless=1; done
if [ "$headless" = 0 ] && [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display here. Run the game headless, for example:"
  echo "  $0 --headless --seconds 10 --keys \"23@3,23@4,23@5.5\" --screenshot shot.png"
  echo "or under a virtual display: xvfb-run -a $0"
  exit 2
fi

port=${ZORO_SERVER_PORT:-8080}
if [ "${ZORO_LOCAL_SERVER:-1}" = 1 ]; then
  data="${ZORO_SERVER_DATA:-${XDG_DATA_HOME:-$HOME/.local/share}/zorodari/gameserver}"
  mkdir -p "$data"
  "$server" --port "$port" --data "$data" >"$data/server.out" 2>"$data/server.log" &
  server_pid=$!
  trap 'kill "$server_pid" 2>/dev/null || true; wait "$server_pid" 2>/dev/null || true' EXIT
  # The host connects when the player logs in; give the server a moment to listen.
  for _ in $(seq 50); do
    (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null && break
    sleep 0.1
  done
fi
status=0
"$host" --host 127.0.0.1 --port "$port" "$@" || status=$?
exit $status
