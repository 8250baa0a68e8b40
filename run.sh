#!/usr/bin/env bash
# Builds the game and starts it. Unless DIDAVAV_SERVER says where the score
# server is, a local didavav-server is started on a free loopback port with
# its SQLite database in the usual data folder, the game is pointed at it,
# and it is stopped again when the game ends.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/setup.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDIDAVAV_TESTS=OFF >/dev/null
cmake --build build -j "$(nproc)" --target didavav didavav-server didavav-headless

if [ -n "${DIDAVAV_SERVER:-}" ]; then
  exec ./build/platform/desktop/didavav "$@"
fi

log="${XDG_STATE_HOME:-$HOME/.local/state}/didavav/server.log"
mkdir -p "$(dirname "$log")"
: >"$log"
./build/server/didavav-server --listen 127.0.0.1:0 --verifier "$PWD/build/didavav-headless" 2>>"$log" &
server=$!
stop_server() { kill -TERM "$server" 2>/dev/null && wait "$server" 2>/dev/null || true; }
trap stop_server EXIT
trap 'exit 143' TERM INT HUP
port=""
for _ in $(seq 1 100); do
  port=$(grep -o 'listening on http://127.0.0.1:[0-9]*' "$log" | head -n 1 | grep -o '[0-9]*$' || true)
  [ -n "$port" ] && break
  kill -0 "$server" 2>/dev/null || { cat "$log" >&2; exit 1; }
  sleep 0.1
done
[ -n "$port" ] || { echo "run.sh: the score server did not start; see $log" >&2; exit 1; }
echo "Score server: http://127.0.0.1:$port/ (log: $log)"
DIDAVAV_SERVER="127.0.0.1:$port" ./build/platform/desktop/didavav "$@"
