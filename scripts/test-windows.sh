#!/usr/bin/env bash
# The Windows part of the test command: cross-builds both programs and the
# unit tests, makes a fresh Wine prefix for this run, and runs under Wine the
# unit tests, every scenario side by side with the Linux program, the score
# form through WinINet to a server on loopback, and the real window under
# Xvfb. usage: test-windows.sh PATH/TO/LINUX/didavav-headless
set -euo pipefail
cd "$(dirname "$0")/.."
linux_headless=$(realpath "$1")
./scripts/build-windows.sh -DDIDAVAV_TESTS=ON -DDIDAVAV_LINUX_HEADLESS="$linux_headless"

export WINEPREFIX="$PWD/build-windows/wineprefix"
export WINEDEBUG=-all
# No downloads of Wine's .NET and browser engines; the game needs neither.
export WINEDLLOVERRIDES="mscoree,mshtml="
export WINEARCH=win64
rm -rf "$WINEPREFIX"
# A prefix of its own for each run, made once, without a display.
env -u DISPLAY wineboot --init >/dev/null 2>&1
wineserver --wait
ctest --test-dir build-windows --output-on-failure -j "${DIDAVAV_JOBS:-8}" -L 'unit|windows'
wineserver -k || true
