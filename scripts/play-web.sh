#!/usr/bin/env bash
# Builds the browser version and serves it on this machine:
#   scripts/play-web.sh [PORT]     (default 8080), then open
#   http://127.0.0.1:PORT/spela/ in a browser.
# The score server serves the game when it is part of the tree, so the
# score form reaches it on the same origin; without it a plain static server
# serves the page, and a submitted score finds no one to take it.
set -euo pipefail
cd "$(dirname "$0")/.."
port=${1:-8080}
./scripts/build-web.sh
site=$PWD/build-web/site
echo "Serving the game at http://127.0.0.1:$port/spela/ (Ctrl+C ends)"
# The page lives under /spela/, as on the score server.
serve=$(mktemp -d)
trap 'rm -rf "$serve"' EXIT
ln -s "$site" "$serve/spela"
cd "$serve"
python3 -m http.server "$port" --bind 127.0.0.1
