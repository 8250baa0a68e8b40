#!/usr/bin/env bash
# Builds the game and starts it.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/setup.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDIDAVAV_TESTS=OFF >/dev/null
cmake --build build -j "$(nproc)" --target didavav
exec ./build/platform/desktop/didavav "$@"
