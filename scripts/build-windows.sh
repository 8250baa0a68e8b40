#!/usr/bin/env bash
# Cross-builds the game for 64-bit Windows with mingw-w64 and packs it:
# build-windows/didavav.exe, build-windows/didavav-headless.exe and
# build-windows/didavav-windows.zip (the program, the README, the licence).
# Extra arguments go to CMake's configuration (the test command passes the
# Linux program to compare with and turns the tests on).
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh --windows
build=build-windows
cmake -S . -B "$build" -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DDIDAVAV_TESTS=OFF "$@" >/dev/null
cmake --build "$build" -j "${DIDAVAV_JOBS:-$(nproc)}"
cp "$build/platform/win32/didavav.exe" "$build/didavav.exe"

# What the player gets: the program and the texts beside it, nothing else.
package="$build/package"
rm -rf "$package"
mkdir -p "$package"
x86_64-w64-mingw32-strip -o "$package/didavav.exe" "$build/didavav.exe"
cp README.md "$package/README.md"
for licence in LICENSE LICENSE.md LICENSE.txt COPYING; do
  if [ -f "$licence" ]; then cp "$licence" "$package/"; fi
done
if [ -d LICENSES ]; then cp -r LICENSES "$package/"; fi
rm -f "$build/didavav-windows.zip"
(cd "$package" && zip -q -X -r ../didavav-windows.zip .)
echo "Built $build/didavav.exe, $build/didavav-headless.exe and $build/didavav-windows.zip"
