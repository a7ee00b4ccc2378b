#!/bin/sh
# The commit-msg hook takes a subject of 72 characters and a body after a
# blank line, and refuses a longer subject, an empty one, or a body that
# follows at once.
# Usage: commit_msg_test.sh <tools/commit-msg>
set -u
hook=$1
work=$(mktemp -d "${TMPDIR:-/tmp}/heatsink-commit-msg-XXXXXX")
trap 'rm -rf "$work"' EXIT
failures=0
expect() {  # expect <0|1> <what> <message text>
  printf '%b' "$3" > "$work/msg"
  "$hook" "$work/msg" 2>/dev/null
  got=$?
  [ "$got" -eq "$1" ] || { echo "FAIL: $2 (status $got, wanted $1)"; failures=$((failures + 1)); }
}
s72=$(printf '%072d' 0 | tr 0 s)
expect 0 "a subject of 72" "$s72\n\nThe body.\n"
expect 0 "a subject alone" "Saves keep the old file\n"
expect 0 "comment lines are not the message" "Saves keep the old file\n# Please enter the commit message\n"
expect 0 "a subject of 72 characters, some of them not ASCII" "$(printf '%071d' 0 | tr 0 s)Θ\n"
expect 1 "a subject of 73" "${s72}s\n\nThe body.\n"
expect 1 "an empty subject" "\n\nThe body.\n"
expect 1 "a body without a blank line" "Saves keep the old file\nbecause...\n"
[ "$failures" -eq 0 ] && echo "commit-msg hook: all cases as expected"
exit "$failures"
