#!/usr/bin/env bash
# Installs the build into a scratch prefix and validates what a desktop and
# a software centre read from it: the desktop entry, the AppStream metadata,
# the icons of every size, the manual pages; and the licence of every file
# of the source tree. Usage: check_install.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build=$1
source=$2
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$prefix" >/dev/null
share=$prefix/share

desktop-file-validate "$share/applications/didavav.desktop" || fail "desktop entry"
grep -q '^Name\[sv\]=' "$share/applications/didavav.desktop" || fail "no Swedish name"
grep -q '^Comment\[sv\]=' "$share/applications/didavav.desktop" || fail "no Swedish comment"
grep -q '^Keywords=' "$share/applications/didavav.desktop" || fail "no keywords"

# No network here: the screenshots' addresses cannot be fetched.
appstreamcli validate --pedantic --no-net "$share/metainfo/"*.metainfo.xml || fail "AppStream metadata"

for size in 16 32 48 64 128 256; do
  icon=$share/icons/hicolor/${size}x${size}/apps/didavav.png
  [ -f "$icon" ] || fail "no ${size}px icon"
  [ "$(identify -format '%wx%h' "$icon")" = "${size}x${size}" ] || fail "the ${size}px icon has another size"
done
svg=$share/icons/hicolor/scalable/apps/didavav.svg
[ -f "$svg" ] || fail "no scalable icon"
python3 -c 'import sys, xml.dom.minidom; xml.dom.minidom.parse(sys.argv[1])' "$svg" || fail "the scalable icon is no XML"

for page in man6/didavav.6 man1/didavav-headless.1; do
  [ -f "$share/man/$page" ] || fail "no manual page $page"
  warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$share/man/$page" 2>&1 >/dev/null || true)
  [ -z "$warnings" ] || fail "$page: $warnings"
done
if [ -x "$prefix/bin/didavav-server" ] || [ -x "$prefix/games/didavav-server" ]; then
  [ -f "$share/man/man8/didavav-server.8" ] || fail "no manual page for the server"
fi

# Every file of the source tree says under which licence it is.
if git -C "$source" rev-parse --git-dir >/dev/null 2>&1; then
  (cd "$source" && reuse lint >/dev/null) || { (cd "$source" && reuse lint | tail -20); fail "reuse lint"; }
fi
echo "installed tree: valid"
