#!/usr/bin/env bash
# Builds and runs every test: installs what is missing, checks the format of
# the C++ files and the Python tools, builds the browser version, builds the
# programs and tests with warnings as errors, runs the unit, scenario,
# record, online, desktop, server (SQLite and a throwaway PostgreSQL),
# server-load, house, art, package and web tests (the scenarios again
# through the Node build, the pages in headless Chromium), the Windows build
# of the programs and unit tests under Wine, the unit, scenario and online
# tests again under AddressSanitizer and UndefinedBehaviorSanitizer, a short
# bounded run of every fuzz target, and the Debian packages built twice and
# checked by lintian.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/setup.sh --test
jobs=$(nproc)

echo "== format and Python checks"
git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run --Werror
git ls-files -z '*.py' | xargs -0 pyflakes3

echo "== browser build"
./scripts/build-web.sh
echo "== build"
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDIDAVAV_WERROR=ON -DDIDAVAV_TESTS=ON >/dev/null
cmake --build build -j "$jobs"
echo "== browser driver for the server's browser test"
(cd tests/server/browser && { [ -d node_modules/puppeteer-core ] || npm ci --no-audit --no-fund --loglevel=error; })
echo "== tests"
ctest --test-dir build --output-on-failure -j "$jobs"

echo "== the Windows programs under Wine"
./scripts/test-windows.sh build/didavav-headless

echo "== unit, scenario and online tests under ASan and UBSan"
cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DDIDAVAV_SANITIZE=ON -DDIDAVAV_DESKTOP=OFF >/dev/null
cmake --build build-asan -j "$jobs"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build-asan --output-on-failure -j "$jobs" -L 'unit|scenario|online'

echo "== fuzz targets (short bounded runs)"
cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDIDAVAV_FUZZ=ON -DDIDAVAV_DESKTOP=OFF -DDIDAVAV_TESTS=ON \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ >/dev/null
cmake --build build-fuzz -j "$jobs"
ctest --test-dir build-fuzz --output-on-failure -j "$jobs" -L fuzz

echo "== Debian packages (built twice, compared, lintian)"
./tests/package/build_debs.sh .
