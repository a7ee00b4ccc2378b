#!/bin/sh
# The Debian changelog follows the project: its version is project(VERSION)
# and its date the time of the source (SOURCE_DATE_EPOCH when set, else the
# last commit, else the time of CMakeLists.txt), in the form dpkg reads.
# Usage: changelog_test.sh SOURCE_DIR [CMAKE]
set -eu
source_dir="$1"
cmake_command="${2:-cmake}"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

version=$(sed -n 's/^project(heatsink VERSION \([0-9.]*\).*/\1/p' "$source_dir/CMakeLists.txt")
[ -n "$version" ] || fail "no version in CMakeLists.txt"
changelog="$work/build/packaging/debian.changelog"

# configure EXPECTED_EPOCH [VAR=VALUE...]: a configure with that environment
# gives an entry dpkg reads, with the project's version and that time.
configure() {
  expected="$1"
  shift
  env "$@" "$cmake_command" -S "$source_dir" -B "$work/build" -DHEATSINK_TESTS=OFF >"$work/log" 2>&1 ||
    { cat "$work/log"; fail "configure failed ($*)"; }
  [ -f "$changelog" ] || fail "no $changelog"
  got_version=$(dpkg-parsechangelog -l "$changelog" -S Version) || fail "dpkg cannot read it ($*)"
  got_epoch=$(dpkg-parsechangelog -l "$changelog" -S Timestamp)
  [ "$got_version" = "$version" ] || fail "version '$got_version', not '$version' ($*)"
  [ "$got_epoch" = "$expected" ] ||
    fail "date $(dpkg-parsechangelog -l "$changelog" -S Date) ($got_epoch), not $expected ($*)"
  # dpkg's own form of that time, in English whatever the locale.
  want_date=$(LC_ALL=C date -u -R -d "@$expected")
  [ "$(dpkg-parsechangelog -l "$changelog" -S Date)" = "$want_date" ] || fail "date form ($*)"
}

if commit=$(git -C "$source_dir" log -1 --format=%ct 2>/dev/null); then
  configure "$commit" -u SOURCE_DATE_EPOCH
else
  echo "no git history: the last commit's date is not checked"
fi
# One second before a day ends in UTC, where the local date is already the
# next day's.
configure 86399 SOURCE_DATE_EPOCH=86399 LC_ALL=C.UTF-8 TZ=Pacific/Kiritimati
# Without git (a source tarball): the time of CMakeLists.txt.
configure "$(stat -c %Y "$source_dir/CMakeLists.txt")" -u SOURCE_DATE_EPOCH GIT_DIR="$work/none"
echo "changelog: version $version, dates from the commit, SOURCE_DATE_EPOCH and the files"
