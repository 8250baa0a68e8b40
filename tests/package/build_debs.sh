#!/usr/bin/env bash
# Builds the Debian packages twice from the tracked files of the source tree,
# in two different folders, and checks that both builds give the same bytes,
# that lintian finds no error or warning, and that the installed programs
# start. Usage: build_debs.sh SOURCE_DIR
set -euo pipefail
source=$(cd "$1" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

build() {
  local dir=$work/$1/didavav
  mkdir -p "$dir"
  (cd "$source" && git ls-files -z -co --exclude-standard | tar --null -T - -c) | tar -x -C "$dir"
  # dpkg-buildpackage clamps every time stamp to the changelog entry's.
  (cd "$dir" && dpkg-buildpackage -us -uc -b -j"$(nproc)" >"$work/$1.log" 2>&1) ||
    { tail -40 "$work/$1.log"; fail "dpkg-buildpackage in $1"; }
}
build first
build second

for deb in "$work"/first/*.deb; do
  name=$(basename "$deb")
  [ -f "$work/second/$name" ] || fail "the second build has no $name"
  cmp -s "$deb" "$work/second/$name" || fail "$name differs between two builds"
done
ls "$work"/first/didavav_*.deb "$work"/first/didavav-server_*.deb >/dev/null || fail "a package is missing"

# No error and no warning; informational tags are allowed.
lintian --fail-on error,warning --tag-display-limit 0 "$work"/first/*.changes || fail "lintian"

for deb in "$work"/first/*.deb; do dpkg-deb -x "$deb" "$work/root"; done
root=$work/root
dpkg-deb -f "$work"/first/didavav_*.deb Recommends | grep -q libcurl4 || fail "libcurl4 not recommended"
dpkg-deb -f "$work"/first/didavav_*.deb Recommends | grep -q xdg-utils || fail "xdg-utils not recommended"
[ -f "$root/lib/systemd/system/didavav-server.service" ] || [ -f "$root/usr/lib/systemd/system/didavav-server.service" ] ||
  fail "no systemd unit"
[ -f "$root/usr/lib/sysusers.d/didavav-server.conf" ] || fail "no system user"

# The installed programs start: without a display for --version, and the
# headless game plays a short script.
env -u DISPLAY -u WAYLAND_DISPLAY "$root/usr/games/didavav" --version | grep -q . || fail "didavav --version"
"$root/usr/games/didavav-headless" --version | grep -q . || fail "didavav-headless --version"
"$root/usr/games/didavav-server" --version | grep -q . || fail "didavav-server --version"
printf '0 dialog 129 press 1\n0 dump\n' >"$work/script"
"$root/usr/games/didavav-headless" "$work/script" | grep -q '"pass"' || fail "the headless game does not play"
echo "packages: built twice with the same bytes, lintian clean, programs start"
