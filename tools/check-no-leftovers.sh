#!/bin/sh
# Fails when the tests have left a process of theirs running: heatsink or
# selector, or the private tmux server, GNU screen session or browser of a
# test (each runs on a temporary folder named heatsink-...). CI runs it after
# the tests, where nothing else of ours runs. Lists what it found.
set -u
leftovers=$(ps -eo pid=,stat=,args= | awk '
  $2 ~ /^Z/ { next }                       # ended, only not yet reaped
  {
    program = $3; sub(/.*\//, "", program)
    if (program == "heatsink" || program == "selector") { print; next }
    if (program ~ /^(tmux|screen|SCREEN|chromium|chrome|firefox|firefox-esr|node)$/ &&
        $0 ~ /\/heatsink-/) print
  }')
if [ -n "$leftovers" ]; then
  echo "check-no-leftovers: processes the tests left running:" >&2
  echo "$leftovers" >&2
  exit 1
fi
echo "check-no-leftovers: no process of the tests is left"
