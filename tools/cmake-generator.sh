#!/bin/sh
# Prints the CMake generator for a build tree: the one the tree was made
# with, when it exists (CMake refuses any other there), else Ninja when it
# is installed, else Unix Makefiles. The Makefile asks when a recipe runs,
# after tools/ensure-tools.sh may have installed ninja, not when it is read.
# Usage: tools/cmake-generator.sh BUILD_DIR
cache="$1/CMakeCache.txt"
if [ -f "$cache" ]; then
  generator=$(sed -n 's/^CMAKE_GENERATOR:INTERNAL=//p' "$cache")
  if [ -n "$generator" ]; then
    printf '%s\n' "$generator"
    exit 0
  fi
fi
if command -v ninja >/dev/null 2>&1; then
  echo Ninja
else
  echo "Unix Makefiles"
fi
