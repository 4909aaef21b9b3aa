#!/usr/bin/env bash
# The batch forms of Run Info and Fragment: what they print, their exit
# statuses, the form checks' messages on stderr, and that a failed run
# leaves no file behind. No progress line when stderr is not a terminal.
# usage: summary_batch.sh QUORIN
set -uo pipefail
quorin=$1
work=$(mktemp -d "${TMPDIR:-/tmp}/quorin-summary-batch.XXXXXX")
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
failed=0

# expect STATUS STDOUT-PATTERN STDERR-TEXT -- ARGS...
expect() {
  local status=$1 out_pattern=$2 err_text=$3
  shift 4
  "$quorin" "$@" >out.txt 2>err.txt
  local rc=$?
  if [ "$rc" != "$status" ] || { [ -n "$out_pattern" ] && ! grep -qE "$out_pattern" out.txt; } ||
    [ "$(cat err.txt)" != "$err_text" ]; then
    echo "quorin $*: status $rc (expected $status)"
    echo "stdout:"; cat out.txt
    echo "stderr:"; cat err.txt
    failed=1
  fi
}

mkdir run bad
printf '0 b 80 aaa\n1a b 45 aab\nf4240 d 80 aaa\n5 b 80\n' >run/break.1
printf 'f4240 b\n' >run/break.2
printf '0 d 80\n' >bad/break.1

expect 0 '^5 events$' '' -- run-info run
expect 0 '^wrote run/run_info.g$' '' -- run-info --update 0 run
expect 1 '' 'quorin run-info: directory not found: nowhere' -- run-info nowhere
expect 1 '' 'quorin run-info: file not found: run/break.9' -- run-info --input break.9 run
expect 1 '' 'quorin run-info: negative update frequency' -- run-info --update -1 run
expect 4 '' 'quorin run-info: new node is a death, exiting' -- run-info bad
test -z "$(ls bad | grep -v '^break.1$')" || { echo "a failed run-info left files in bad/"; failed=1; }
"$quorin" run-info --update x run >/dev/null 2>&1
[ $? = 2 ] || { echo "run-info --update x: expected status 2"; failed=1; }

expect 0 '^wrote run/fragment.run$' '' -- fragment --start 1 --stop 1 run
[ "$(head -1 run/fragment.run)" = "num_sp = 2  ctime = 1  time = 26" ] || { echo "fragment header"; cat run/fragment.run; failed=1; }
expect 0 '^wrote run/part.run$' '' -- fragment --output part.run --start 0 --stop 0 run
cmp -s run/part.run <(printf '0 b 80 aaa\n1a b 45 aab\n') || { echo "fragment from 0"; failed=1; }
expect 1 '' 'quorin fragment: directory not found: nowhere' -- fragment --start 0 --stop 1 nowhere
expect 1 '' 'quorin fragment: file not found: run/x.1' -- fragment --input x.1 --start 0 --stop 1 run
expect 4 '' 'quorin fragment: new node is a death, exiting' -- fragment --start 5 --stop 6 bad
"$quorin" fragment --start 1 run >/dev/null 2>&1
[ $? = 2 ] || { echo "fragment without --stop: expected status 2"; failed=1; }
exit $failed
