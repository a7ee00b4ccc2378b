#!/bin/sh
# tools/ensure-tools.sh on a machine that has none of the tools (a PATH of
# stand-ins that record what apt-get is asked): --run asks only for what
# building and running need, the default adds the test tools, and what is
# installed is said before apt-get starts.
# Usage: ensure_tools_test.sh tools/ensure-tools.sh
set -eu
script="$1"
shell=$(command -v sh)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

mkdir "$work/bin"
stand_in() {  # name, body
  printf '#!%s\n%s\n' "$shell" "$2" >"$work/bin/$1"
  chmod +x "$work/bin/$1"
}
stand_in id 'echo 0'
stand_in date 'echo 0'
stand_in apt-get "echo \"apt-get \$*\" >>'$work/apt.log'; echo 'apt-get runs' >&2"

# run MODE: the packages apt-get is asked to install, one a line.
run() {
  rm -f "$work/apt.log"
  PATH="$work/bin" "$shell" "$script" "$@" 2>"$work/said" || fail "ensure-tools.sh $* failed"
  first_message=$(grep -n '^ensure-tools: installing' "$work/said" | head -1 | cut -d: -f1)
  first_apt=$(grep -n '^apt-get runs' "$work/said" | head -1 | cut -d: -f1)
  [ -n "$first_message" ] && [ -n "$first_apt" ] && [ "$first_message" -lt "$first_apt" ] ||
    fail "ensure-tools.sh $*: nothing said before apt-get:
$(cat "$work/said")"
  grep '^apt-get install' "$work/apt.log" | tr ' ' '\n' | grep -v '^-\|^apt-get$\|^install$' |
    sort >"$work/asked"
}
has() { grep -qx "$1" "$work/asked" || fail "$mode: $1 not installed ($(tr '\n' ' ' <"$work/asked"))"; }
lacks() { ! grep -qx "$1" "$work/asked" || fail "$mode: $1 installed, which it does not need"; }

mode=--run
run --run
for package in cmake ninja-build g++; do has $package; done
for package in tmux screen python3 acl bindfs libgtest-dev help2man man-db dpkg-dev; do
  lacks $package
done
grep -q "installing cmake ninja-build g++" "$work/said" || fail "--run: not said: $(cat "$work/said")"
run_count=$(wc -l <"$work/asked")

mode=default
run
for package in cmake ninja-build g++ tmux screen python3 acl bindfs help2man man-db dpkg-dev; do
  has $package
done
echo "ensure-tools: --run installs $run_count packages, the default $(wc -l <"$work/asked")"
