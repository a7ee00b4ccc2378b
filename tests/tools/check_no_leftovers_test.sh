#!/bin/sh
# The leftover check finds a tmux server a test forgot to end, and counts
# only the processes of its own run when the run is marked (as CI marks its
# run), so that what else runs on the machine is not taken for a leftover.
# Usage: check_no_leftovers_test.sh <tools/check-no-leftovers.sh>
set -u
check=$1
work=$(mktemp -d "${TMPDIR:-/tmp}/heatsink-leftover-test-XXXXXX")
socket="$work/tmux"
cleanup() { tmux -S "$socket" kill-server 2>/dev/null; rm -rf "$work"; }
trap cleanup EXIT
run="leftover-test-$$"
HEATSINK_TEST_RUN=$run tmux -S "$socket" -f /dev/null new-session -d -s forgotten "sleep 60" ||
  exit 77
pid=$(tmux -S "$socket" display-message -p '#{pid}')
if out=$(HEATSINK_TEST_RUN=$run "$check" 2>&1); then
  echo "the check passed with a forgotten tmux server (pid $pid) of its run:"; echo "$out"; exit 1
fi
echo "$out" | grep -q "^ *$pid " || { echo "the check did not name the forgotten server $pid:"; echo "$out"; exit 1; }
if ! out=$(HEATSINK_TEST_RUN="another-$run" "$check" 2>&1); then
  echo "the check counted a process of another run:"; echo "$out"; exit 1
fi
tmux -S "$socket" kill-server
echo "found the forgotten server, and only in its own run"
