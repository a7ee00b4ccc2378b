#!/bin/sh
# Fails when the tests have left a process of theirs running: heatsink or
# selector, or the private tmux server, GNU screen session or browser of a
# test (each runs on a temporary folder named heatsink-...). CI runs it after
# the tests. With HEATSINK_TEST_RUN set (CI exports it for its whole run),
# only the processes of that run count, whatever else runs on the machine.
# Lists what it found.
set -u
candidates=$(ps -eo pid=,stat=,args= | awk '
  $2 ~ /^Z/ { next }                       # ended, only not yet reaped
  {
    program = $3; sub(/.*\//, "", program)
    if (program == "heatsink" || program == "selector") { print; next }
    if (program ~ /^(tmux|screen|SCREEN|chromium|chrome|firefox|firefox-esr|node)$/ &&
        $0 ~ /\/heatsink-/) print
  }')
of_this_run() {  # a process line passes when its environment carries the run's mark
  [ -z "${HEATSINK_TEST_RUN:-}" ] && return 0
  tr '\0' '\n' < "/proc/$1/environ" 2>/dev/null | grep -qx "HEATSINK_TEST_RUN=$HEATSINK_TEST_RUN"
}
leftovers=$(printf '%s\n' "$candidates" | while read -r pid rest; do
  [ -n "$pid" ] && [ "$pid" != "$$" ] && of_this_run "$pid" && printf '%s %s\n' "$pid" "$rest"
done)
if [ -n "$leftovers" ]; then
  echo "check-no-leftovers: processes the tests left running:" >&2
  echo "$leftovers" >&2
  exit 1
fi
echo "check-no-leftovers: no process of the tests is left"
