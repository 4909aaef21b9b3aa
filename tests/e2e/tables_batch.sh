#!/usr/bin/env bash
# The table commands from the command line: tables on standard output and
# through --output, the batch commands' messages and statuses for bad input,
# and no file left behind by a command that failed.
# usage: tables_batch.sh QUORIN
set -uo pipefail
quorin=$1
work=$(mktemp -d "${TMPDIR:-/tmp}/quorin-tables-batch.XXXXXX")
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
failed=0

# expect STATUS STDERR-TEXT -- ARGS...: stdout in out.txt
expect() {
  local status=$1 err_text=$2
  shift 3
  "$quorin" "$@" >out.txt 2>err.txt
  local rc=$?
  if [ "$rc" != "$status" ] || [ "$(cat err.txt)" != "$err_text" ]; then
    echo "quorin $*: status $rc (expected $status)"
    echo "stderr:"; cat err.txt
    failed=1
  fi
}

mkdir run bad cut
printf '0 b 80 aaa\n1a b 45 aab\nf4240 d 80 aaa\n5 b 80 aaa\n' >run/break.1
printf '0 b 80 aaa\n0 d 45 aaa\n' >bad/break.1
printf 'num_sp = 3  sctime = 0  stime = 0  update = 0\nclasses\tmin\tmax\tend\tbeg\n0080---\t0\t1\t1\t0\n' >cut/run_info

expect 0 '' -- counts --every 1 run
[ "$(sed -n 2p out.txt)" = "$(printf '1\tfalse\t0\t1000000\t0\t1\t0045---\t45\t\t0\t1\t1\t0')" ] || { echo "counts row"; cat out.txt; failed=1; }
expect 0 '' -- counts --every 1 --format csv --output run/c.csv run
[ ! -s out.txt ] && [ "$(tail -1 run/c.csv)" = "0,true,0,1000031,0,1.000031,0080---,80,,0,1,1,0" ] || { echo "counts --output"; cat run/c.csv; failed=1; }
# Fewer than 55 classes a window: the counts are run_info read back, but
# for where the run ended (the end of the last window and of the whole run),
# which run_info does not hold.
"$quorin" run-info --update 1 run >/dev/null
cmp -s <("$quorin" counts --every 1 --genotypes run | cut -f1-3,5,7-) \
  <("$quorin" summary --genotypes run | cut -f1-3,5,7-) ||
  { echo "counts and summary of run_info.g differ"; failed=1; }
"$quorin" run-info run >/dev/null
expect 0 '' -- summary --genotypes --format json run
grep -q '"label": "aab"' out.txt || { echo "summary json"; cat out.txt; failed=1; }

mkdir plain
printf '0 b 80\n5 b 45\n' >plain/break.1
expect 1 'quorin counts: no genotypes in this run: its events carry no labels' -- counts --genotypes --output plain/c.tsv plain
[ "$(ls -A plain)" = break.1 ] || { echo "counts --genotypes left files:"; ls -A plain; failed=1; }
expect 0 '' -- counts plain
expect 1 'quorin counts: directory not found: nowhere' -- counts nowhere
expect 1 'quorin counts: file not found: run/break.9' -- counts --input break.9 run
expect 1 'quorin counts: negative update frequency' -- counts --every -1 run
expect 4 'quorin counts: new node is a death, exiting' -- counts --output bad/c.tsv bad
expect 1 'quorin counts: cannot write nowhere/c.tsv' -- counts --output nowhere/c.tsv run
expect 1 'quorin summary: file not found: bad/run_info' -- summary bad
expect 1 'quorin summary: run_info cut inside the block at line 1' -- summary --output cut/s.tsv cut
[ ! -s out.txt ] || { echo "a refused summary wrote to stdout"; failed=1; }
[ "$(ls -A bad)" = break.1 ] && [ "$(ls -A cut)" = run_info ] ||
  { echo "a failed table command left files:"; ls -A bad cut; failed=1; }
# The numbers drawn: a table beside the GIF, none when the display fails.
expect 0 '' -- trace --x 80aaa --y 45aab --gif run/t.gif --data run/t.csv run
[ "$(cat run/t.csv)" = "$(printf 'x_taxon,y_taxon,time,x_count,y_count\n0080aaa,0045aab,0,1,0\n0080aaa,0045aab,26,1,1\n0080aaa,0045aab,1000026,0,1\n0080aaa,0045aab,1000031,1,1')" ] ||
  { echo "trace --data"; cat run/t.csv; failed=1; }
expect 1 'quorin bars: run_info file not found: run `quorin run-info bad` first' -- bars --gif bad/b.gif --data bad/b.json bad
[ "$(ls -A bad)" = break.1 ] || { echo "a failed bars left files:"; ls -A bad; failed=1; }
for args in "probe --color x a b c d e f" "template --format pair a b c" "bars --gif x.gif --data x.txt run" "counts --format xml run" "counts --every x run" "summary" "counts --bogus run"; do
  # shellcheck disable=SC2086
  "$quorin" $args >/dev/null 2>&1
  [ $? = 2 ] || { echo "quorin $args: expected status 2"; failed=1; }
done
"$quorin" --help | grep -q '^  counts ' || { echo "--help lists no counts"; failed=1; }
"$quorin" --help | grep -q '^  summary ' || { echo "--help lists no summary"; failed=1; }
exit $failed
