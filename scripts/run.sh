#!/usr/bin/env bash
# Sets up the machine, builds the release tree and starts the game on the desktop host.
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release

if [ -x build/release/bin/zorodari-desktop ]; then
  # The local game server is the default server of the game (ZORO_LOCAL_SERVER=0: none).
  if [ "${ZORO_LOCAL_SERVER:-1}" = 1 ]; then
    data="${ZORO_SERVER_DATA:-${XDG_DATA_HOME:-$HOME/.local/share}/zorodari/gameserver}"
    mkdir -p "$data"
    build/release/bin/zoro_local_gameserver --port "${ZORO_SERVER_PORT:-8080}" --data "$data" \
      >"$data/server.out" 2>"$data/server.log" &
    server_pid=$!
    trap 'kill "$server_pid" 2>/dev/null || true; wait "$server_pid" 2>/dev/null || true' EXIT
  fi
  build/release/bin/zorodari-desktop "$@"
  exit $?
fi
echo "Built build/release/lib/libzorodari.so."
echo "The game cannot start yet: the desktop host and the start-up screens are not built."
