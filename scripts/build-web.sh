#!/usr/bin/env bash
# Builds the browser version: build-web/site/ (index.html, didavav.js,
# didavav.wasm: the whole site, nothing fetched from elsewhere when it runs)
# and build-web/didavav-headless.js, the scripted program for Node, which
# prints and draws exactly what the Linux program does.
# Installs what the build needs (scripts/setup.sh) and Debian's Emscripten.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
out=$root/build-web
jobs=${DIDAVAV_JOBS:-$(nproc)}

# What the build of the host's resource compiler needs, then Emscripten.
./scripts/setup.sh
need=()
for p in emscripten node-acorn; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || need+=("$p")
done
# Any working Node will do, Debian's or another.
command -v node >/dev/null || need+=(nodejs)
if [ ${#need[@]} -gt 0 ]; then
  echo "Installing: ${need[*]}"
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${need[@]}"
fi
# Debian's Emscripten finds its JavaScript helpers (acorn) where Debian keeps
# Node's modules, which a Node from elsewhere does not look at by itself.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}

echo "== web: the resource compiler for this machine"
cmake -S . -B "$out/host" -DCMAKE_BUILD_TYPE=Release -DDIDAVAV_DESKTOP=OFF -DDIDAVAV_TESTS=OFF >/dev/null
cmake --build "$out/host" -j "$jobs" --target didavav-rescomp

echo "== web: the page and the Node program"
emcmake cmake -S . -B "$out/em" -DCMAKE_BUILD_TYPE=Release -DDIDAVAV_WERROR=ON \
  -DDIDAVAV_HOST_RESCOMP="$out/host/tools/rescomp/didavav-rescomp" -DDIDAVAV_SITE_DIR="$out/site" >/dev/null
cmake --build "$out/em" -j "$jobs" --target didavav-web didavav-headless
# It starts itself with Node: build-web/didavav-headless.js SCRIPT.
cp "$out/em/didavav-headless.js" "$out/didavav-headless.js"
chmod +x "$out/didavav-headless.js"
echo "web: built $out/site/ and $out/didavav-headless.js"
