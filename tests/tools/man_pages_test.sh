#!/bin/sh
# The man pages name the project's version and read right in every locale:
# their source is plain ASCII (Theta and the degree sign as roff's \(*H and
# \(de), man under LANG=C shows no "<Theta>"-like stand-ins and no byte
# outside ASCII, man under UTF-8 shows RΘsa and °C/W, and groff has no
# warning about them.
# Usage: man_pages_test.sh VERSION PAGE... (the pages as the build made them)
set -eu
version=$1
shift
fail() { echo "FAIL: $*"; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

for page in "$@"; do
  name=$(basename "$page")
  # The title names the version of project(VERSION), as --version does.
  program=${name%.1}
  grep -q "^\.TH [A-Z]* 1 \"[^\"]*\" \"$program $version\"" "$page" ||
    fail "$name: its .TH does not name $program $version: $(grep '^\.TH' "$page")"
  ! LC_ALL=C grep -n '[^[:print:][:space:]]' "$page" >"$work/raw" ||
    fail "$name has characters outside ASCII; write them as roff escapes:
$(cat "$work/raw")"

  LANG=C LC_ALL=C MANWIDTH=80 man --warnings -l "$page" >"$work/ascii" 2>"$work/warnings"
  [ ! -s "$work/warnings" ] || fail "$name: groff warns: $(cat "$work/warnings")"
  ! grep -n '<[A-Za-z*][A-Za-z*]*>' "$work/ascii" >"$work/stand-ins" ||
    fail "$name under LANG=C shows groff's stand-ins for glyphs it lacks:
$(cat "$work/stand-ins")"
  ! LC_ALL=C grep -n '[^[:print:][:space:]]' "$work/ascii" >"$work/raw" ||
    fail "$name under LANG=C writes bytes outside ASCII:
$(cat "$work/raw")"
  grep -q 'Rthsa' "$work/ascii" || fail "$name under LANG=C: no Rthsa for RΘsa"

  LANG=C.UTF-8 LC_ALL=C.UTF-8 MANWIDTH=80 man -l "$page" >"$work/utf8"
  grep -q 'RΘsa' "$work/utf8" || fail "$name under UTF-8: no RΘsa"
  grep -q '°C/W' "$work/utf8" || fail "$name under UTF-8: no °C/W"
  ! grep -q 'Rthsa' "$work/utf8" || fail "$name under UTF-8 shows the ASCII stand-in Rthsa"
  echo "$name: ASCII under LANG=C ($(wc -l <"$work/ascii") lines), RΘsa and °C/W under UTF-8"
done
