#!/usr/bin/env bash
# Builds the browser version and the score server, and serves the game:
#   scripts/play-web.sh [PORT]     (default 8080), then open
#   http://127.0.0.1:PORT/spela/ in a browser. Ctrl+C ends the server.
# The server keeps its users and scores in its usual database
# (didavav-server --help); add a player with
#   build/server/didavav-server adduser MAIL   (the password on stdin)
# or through the registration page the game opens.
set -euo pipefail
cd "$(dirname "$0")/.."
port=${1:-8080}
./scripts/setup.sh
./scripts/build-web.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(nproc)" --target didavav-server didavav-headless
server=build/server/didavav-server
# The page's .wasm is a build the server knows, like the desktop program.
"$server" known-build add build-web/site/didavav.wasm
echo "The game: http://127.0.0.1:$port/spela/"
exec "$server" --listen "127.0.0.1:$port" --web-root build-web/site
