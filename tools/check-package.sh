#!/usr/bin/env bash
# Checks a built Sprachwabe package: that it holds everything an installation needs, that
# lintian finds no error or warning in it, that the menu entry and the AppStream metainfo
# pass their validators, and that the program starts from a read-only copy of the
# installed tree without writing into it.
# Usage: tools/check-package.sh [build/sprachwabe_<version>_<arch>.deb]
# Without an argument it checks the package of the highest version in build/.
set -euo pipefail
cd "$(dirname "$0")/.."
newest() {
  local best="" best_version="" f v
  for f in build/sprachwabe_*.deb; do
    [ -e "$f" ] || continue
    v="$(dpkg-deb -f "$f" Version)"
    if [ -z "$best" ] || dpkg --compare-versions "$v" gt "$best_version"; then
      best="$f"
      best_version="$v"
    fi
  done
  [ -n "$best" ] || { echo "check-package: no package in build/ (tools/package.sh makes one)" >&2; exit 1; }
  echo "$best"
}
deb="${1:-$(newest)}"
work="$(mktemp -d)"
trap 'chmod -R u+w "$work"; rm -rf "$work"' EXIT
fail() { echo "check-package: $*" >&2; exit 1; }

echo "Checking $deb ($(stat -c %s "$deb") bytes)"
dpkg-deb -x "$deb" "$work/root"
dpkg-deb -f "$deb" Depends >"$work/depends"
root="$work/root"

# What the package must hold.
program="$root/usr/lib/sprachwabe/sprachwabe"
[ -x "$program" ] || fail "program missing"
# An executable of any word size, position-independent or not: it has a program interpreter.
readelf -lW "$program" 2>/dev/null | grep -q 'Requesting program interpreter' || fail "program is no executable: $(file -b "$program")"
readelf -d "$program" | grep -qE 'R(UN)?PATH' && fail "program carries a library search path"
[ "$(readlink "$root/usr/bin/sprachwabe")" = ../lib/sprachwabe/sprachwabe ] || fail "usr/bin/sprachwabe is no link to the program"
cmp -s "$root/usr/share/sprachwabe/Sprachwabe.hlp" resources/help/Sprachwabe.hlp || fail "help file missing or different"
[ "$(readlink -f "$root/usr/lib/sprachwabe/Sprachwabe.hlp")" = "$(readlink -f "$root/usr/share/sprachwabe/Sprachwabe.hlp")" ] \
  || fail "the help file is not reachable beside the program"
[ ! -e "$root/usr/lib/sprachwabe/db1.mdb" ] || fail "a database beside the installed program would be shared by every user"
tables="$(sqlite3 -readonly "$root/usr/share/sprachwabe/db1.mdb" "SELECT group_concat(name) FROM sqlite_master WHERE type = 'table'")"
for t in TabName TabName2; do
  [[ ",$tables," == *",$t,"* ]] || fail "delivered database lacks $t (has: $tables)"
done
desktop="$root/usr/share/applications/sprachwabe.desktop"
metainfo="$root/usr/share/metainfo/de.sprachwabe.Sprachwabe.metainfo.xml"
[ -f "$desktop" ] || fail "desktop entry missing"
[ -f "$metainfo" ] || fail "metainfo missing"
cmp -s "$root/usr/share/icons/hicolor/scalable/apps/sprachwabe.svg" resources/pictures/icon.svg || fail "SVG icon missing"
for size in 16 22 24 32 48 64 128 256; do
  png="$root/usr/share/icons/hicolor/${size}x${size}/apps/sprachwabe.png"
  file -b "$png" | grep -q "PNG image data, $size x $size," || fail "icon ${size}x${size}: $(file -b "$png" 2>&1)"
done
man="$root/usr/share/man/man1/sprachwabe.1.gz"
[ -f "$man" ] || fail "manual page missing"
warnings="$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$man" 2>&1 >/dev/null || true)"
[ -z "$warnings" ] || fail "manual page: $warnings"
for dep in libqt6core6 libqt6widgets6 libqt6svg6 libqt6sql6-sqlite qt6-qpa-plugins qt6-translations-l10n \
           fonts-comic-neue fonts-liberation2 verbiste libverbiste-0.1-0v5; do
  grep -qE "(^|, )$dep( |,|$)" "$work/depends" || fail "Depends lacks $dep: $(cat "$work/depends")"
done

# The package as Debian sees it.
lintian --fail-on error,warning "$deb" || fail "lintian found errors or warnings"
# The machine-readable copyright and the change log of this version.
grep -q '^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/$' \
  "$root/usr/share/doc/sprachwabe/copyright" || fail "copyright file missing or not machine-readable"
zcat "$root/usr/share/doc/sprachwabe/changelog.gz" | head -n 1 | grep -qF "sprachwabe ($(dpkg-deb -f "$deb" Version))" \
  || fail "the change log does not start with this version"

# The two validators.
grep -q '^Exec=sprachwabe$' "$desktop" || fail "desktop entry does not start the program"
grep -q '^Categories=Education;Languages;$' "$desktop" || fail "desktop entry categories"
desktop-file-validate "$desktop"
appstreamcli validate --no-net "$metainfo"

# The program starts from a read-only install and writes nothing there; still running
# after a few seconds is a good start (timeout's 124).
chmod -R a-w "$root"
find "$root" -printf '%p %s %T@\n' | sort >"$work/before"
mkdir -p "$work/data"
rc=0
XDG_DATA_HOME="$work/data" QT_QPA_PLATFORM=offscreen timeout 5 "$root/usr/bin/sprachwabe" >"$work/log" 2>&1 || rc=$?
[ "$rc" = 124 ] || { cat "$work/log" >&2; fail "installed program ended by itself (exit $rc)"; }
find "$root" -printf '%p %s %T@\n' | sort | diff "$work/before" - || fail "the program wrote into its installed folder"
echo "Package $(basename "$deb") is complete; desktop entry and metainfo valid."
