#!/bin/sh
# Prints each test the last ctest run skipped, with its reason: ctest only
# lists them by name. Reads the run's log in the build tree given (default
# build). GoogleTest writes the reason between "FILE:LINE: Skipped" and
# "[  SKIPPED ]"; the end-to-end harness writes "skip NAME: REASON".
log="${1:-build}/Testing/Temporary/LastTest.log"
[ -f "$log" ] || exit 0
awk '
  /^[0-9]+\/[0-9]+ Test: / { test = $0; sub(/^[0-9]+\/[0-9]+ Test: /, "", test); next }
  /^[^ ]+:[0-9]+: Skipped$/ { reading = 1; reason = ""; next }
  reading && /^\[  SKIPPED \]/ { print "skipped " test ": " reason; reading = 0; next }
  reading { reason = reason (reason == "" ? "" : " ") $0; next }
  /^skip [^ ]+: / { print "skipped " test " (" substr($2, 1, length($2) - 1) "): " substr($0, length($1 " " $2 " ") + 1) }
' "$log"
