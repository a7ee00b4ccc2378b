#!/bin/sh
# Installs what building and testing need and a fresh machine may lack,
# only when it is missing. Needs apt-get and root (or sudo) to install.
# --run installs only what building and running the programs need (make run);
# --bench, --package and --format add what make bench, make package and
# make format-check need to what the tests need.
set -eu

missing=""
need() { command -v "$1" >/dev/null 2>&1 || missing="$missing $2"; }
# Building and running: the compiler, CMake and Ninja, and libtinfo's header
# and library (the terminfo reader the programs link).
need cmake cmake
need ninja ninja-build
need g++ g++
[ -f /usr/include/term.h ] || missing="$missing libncurses-dev"
if [ "${1:-}" != "--run" ]; then
  need tmux tmux
  need screen screen
  # The locale tests make an ISO-8859-1 locale from its sources (localedef).
  [ -f /usr/share/i18n/charmaps/ISO-8859-1.gz ] || missing="$missing locales"
  need python3 python3
  need pkg-config pkg-config
  # The save tests: ACLs and extended attributes set and read back, and a
  # FUSE file system without unnamed temporary files.
  need setfacl acl
  need setfattr attr
  need bindfs bindfs
  need fusermount3 fuse3
  [ -f /usr/include/gtest/gtest.h ] || missing="$missing libgtest-dev"
  # The packaging tests: the changelog read as dpkg reads it, the man pages
  # under every locale, the --help texts as help2man reads them.
  need dpkg-parsechangelog dpkg-dev
  need man man-db
  need help2man help2man
fi
if [ "${1:-}" = "--bench" ]; then
  [ -f /usr/include/benchmark/benchmark.h ] || missing="$missing libbenchmark-dev"
  [ -f /usr/include/ncursesw/curses.h ] || [ -f /usr/include/curses.h ] || missing="$missing libncurses-dev"
  # xterm-direct: the painters compared in direct colour.
  [ -f /usr/share/terminfo/x/xterm-direct ] || missing="$missing ncurses-term"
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
  # The Python's checker; the JavaScript's (ESLint) is one of the npm packages.
  need pyflakes3 pyflakes3
  need node nodejs
  need npm npm
fi
# The README's terminal screenshots (tools/terminal_screenshots.sh).
if [ "${1:-}" = "--screenshots" ]; then
  need xterm xterm
  need Xvfb xvfb
  need xwd x11-apps
  [ -f /usr/share/i18n/charmaps/ISO-8859-1.gz ] || missing="$missing locales"
fi
if [ "${1:-}" = "--web" ]; then
  need emcc emscripten
  need chromium chromium
  need firefox-esr firefox-esr
  need node nodejs
  need npm npm
fi
# The web tests' npm packages (and the web build's minifier, and ESLint),
# exactly as the lock file has them.
web_packages() {
  [ "${1:-}" = "--web" ] || [ "${1:-}" = "--format" ] || return 0
  dir="$(dirname "$0")/../tests/web"
  [ "$dir/node_modules/.package-lock.json" -nt "$dir/package-lock.json" ] ||
    (cd "$dir" && npm ci --ignore-scripts --no-audit --no-fund >/dev/null)
}
[ -z "$missing" ] && { web_packages "${1:-}"; exit 0; }

# apt takes its time (15 s and more on a fresh machine): say what it does.
say() { echo "ensure-tools: $*" >&2; }
if [ "$(id -u)" = 0 ]; then sudo=""; elif command -v sudo >/dev/null 2>&1; then sudo="sudo"; else
  say "cannot install$missing: not root and no sudo"
  exit 1
fi
say "installing$missing"
say "apt-get update ..."
export DEBIAN_FRONTEND=noninteractive
started=$(date +%s)
$sudo apt-get update -qq
say "apt-get install ..."
# shellcheck disable=SC2086
$sudo apt-get install -y -qq $missing >/dev/null
say "installed in $(($(date +%s) - started)) s"
web_packages "${1:-}"
