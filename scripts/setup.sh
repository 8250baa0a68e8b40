#!/usr/bin/env bash
# Installs the Debian packages that are missing: with no argument what
# building and playing need (./run.sh), with --test also the test tools
# (./test.sh).
set -euo pipefail
# Building and playing.
packages=(
  build-essential cmake pkg-config
  libpng-dev zlib1g-dev libsdl2-dev libimgui-dev libfontconfig-dev
  libcurl4 libcurl4-openssl-dev fonts-dejavu-core xdg-utils
  libcpp-httplib-dev libssl-dev libsqlite3-dev libpq-dev libsodium-dev
)
# The tests, the sanitizer and fuzz builds, and the packaging checks.
test_packages=(
  clang libclang-rt-14-dev clang-format pyflakes3
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xdotool x11-apps x11-utils imagemagick python3 python3-pil python3-numpy
  reuse desktop-file-utils appstream lintian debhelper fakeroot
  postgresql chromium nodejs emscripten node-acorn
)
# The Windows build (mingw-w64) and its tests under Wine.
windows_packages=(
  g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 libz-mingw-w64-dev zip wine wine64
)
if [ "${1:-}" = "--test" ]; then
  packages+=("${test_packages[@]}" "${windows_packages[@]}")
  # Debian's npm, unless a Node.js that brings its own is installed.
  command -v npm >/dev/null 2>&1 || packages+=(npm)
elif [ "${1:-}" = "--windows" ]; then
  packages+=("${windows_packages[@]}")
fi
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# The browser test's Node packages, as its package-lock names them, in a
# folder of the repository.
if [ "${1:-}" = "--test" ]; then
  web_tests="$(dirname "$0")/../tests/web"
  if [ ! -d "$web_tests/node_modules/puppeteer-core" ] || [ "$web_tests/package-lock.json" -nt "$web_tests/node_modules" ]; then
    echo "Installing the browser test's Node packages"
    (cd "$web_tests" && npm ci --no-audit --no-fund --loglevel=error)
  fi
fi
