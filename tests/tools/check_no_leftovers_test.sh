#!/bin/sh
# The leftover check finds a tmux server a test forgot to end. (Other tests
# may run meanwhile: it is enough that the planted server is named.)
# Usage: check_no_leftovers_test.sh <tools/check-no-leftovers.sh>
set -u
check=$1
work=$(mktemp -d "${TMPDIR:-/tmp}/heatsink-leftover-test-XXXXXX")
socket="$work/tmux"
cleanup() { tmux -S "$socket" kill-server 2>/dev/null; rm -rf "$work"; }
trap cleanup EXIT
tmux -S "$socket" -f /dev/null new-session -d -s forgotten "sleep 60" || exit 77
pid=$(tmux -S "$socket" display-message -p '#{pid}')
if out=$("$check" 2>&1); then
  echo "the check passed with a forgotten tmux server (pid $pid) running:"; echo "$out"; exit 1
fi
echo "$out" | grep -q "^ *$pid " || { echo "the check did not name the forgotten server $pid:"; echo "$out"; exit 1; }
tmux -S "$socket" kill-server
echo "found the forgotten server"
