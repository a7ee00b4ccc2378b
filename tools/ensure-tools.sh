#!/bin/sh
# Installs what building and testing need and a fresh machine may lack,
# only when it is missing. Needs apt-get and root (or sudo) to install.
# --bench, --package and --format add what make bench, make package and
# make format-check need.
set -eu

missing=""
need() { command -v "$1" >/dev/null 2>&1 || missing="$missing $2"; }
need cmake cmake
need ninja ninja-build
need g++ g++
need tmux tmux
need screen screen
need python3 python3
need pkg-config pkg-config
# The save tests: ACLs and extended attributes set and read back, and a
# FUSE file system without unnamed temporary files.
need setfacl acl
need setfattr attr
need bindfs bindfs
need fusermount3 fuse3
[ -f /usr/include/gtest/gtest.h ] || missing="$missing libgtest-dev"
# libtinfo's header and library (the terminfo reader the program links).
[ -f /usr/include/term.h ] || missing="$missing libncurses-dev"
if [ "${1:-}" = "--bench" ]; then
  [ -f /usr/include/benchmark/benchmark.h ] || missing="$missing libbenchmark-dev"
  [ -f /usr/include/ncursesw/curses.h ] || [ -f /usr/include/curses.h ] || missing="$missing libncurses-dev"
fi
if [ "${1:-}" = "--package" ]; then
  need cpack cmake
  need lintian lintian
  need dpkg-shlibdeps dpkg-dev
  need fakeroot fakeroot
  need file file
  need gzip gzip
fi
if [ "${1:-}" = "--format" ]; then
  need clang-format clang-format
fi
if [ "${1:-}" = "--web" ]; then
  need emcc emscripten
  need chromium chromium
  need node nodejs
  need npm npm
fi
# The web tests' npm packages (and the web build's minifier), exactly as the lock file has them.
web_packages() {
  [ "${1:-}" = "--web" ] || return 0
  dir="$(dirname "$0")/../tests/web"
  [ "$dir/node_modules/.package-lock.json" -nt "$dir/package-lock.json" ] ||
    (cd "$dir" && npm ci --ignore-scripts --no-audit --no-fund >/dev/null)
}
[ -z "$missing" ] && { web_packages "${1:-}"; exit 0; }

echo "installing:$missing" >&2
if [ "$(id -u)" = 0 ]; then sudo=""; elif command -v sudo >/dev/null 2>&1; then sudo="sudo"; else
  echo "cannot install$missing: not root and no sudo" >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
# shellcheck disable=SC2086
$sudo apt-get install -y -qq $missing >/dev/null
web_packages "${1:-}"
