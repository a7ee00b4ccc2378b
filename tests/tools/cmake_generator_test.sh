#!/bin/sh
# tools/cmake-generator.sh: a build tree keeps the generator it was made
# with, whatever is installed since; a new tree takes Ninja when there is
# one, else Unix Makefiles. (A generator decided when the Makefile is read,
# before the tools install ninja, would make the second build of a bare
# system fail with "Does not match the generator used previously".)
set -eu
script="$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

mkdir "$work/makefiles" "$work/ninja" "$work/bin" "$work/nothing"
printf 'CMAKE_GENERATOR:INTERNAL=Unix Makefiles\nCMAKE_GENERATOR_PLATFORM:INTERNAL=\n' \
  > "$work/makefiles/CMakeCache.txt"
printf 'CMAKE_GENERATOR:INTERNAL=Ninja\n' > "$work/ninja/CMakeCache.txt"
# A PATH with a ninja and sed, and one with sed alone.
printf '#!/bin/sh\nexit 0\n' > "$work/bin/ninja"
chmod +x "$work/bin/ninja"
ln -s "$(command -v sed)" "$work/nothing/sed"
ln -s "$(command -v sed)" "$work/bin/sed"

check() {  # expected, PATH, tree
  got=$(PATH="$2" "$script" "$3")
  [ "$got" = "$1" ] || fail "PATH=$2 tree=$3: '$got', not '$1'"
}
check "Unix Makefiles" "$work/bin" "$work/makefiles"   # kept although ninja is there now
check "Ninja" "$work/nothing" "$work/ninja"            # kept although ninja has gone
check "Ninja" "$work/bin" "$work/none"                 # a new tree with ninja installed
check "Unix Makefiles" "$work/nothing" "$work/none"    # a new tree without it
echo "ok: every tree keeps its generator, and new ones take what is installed"
