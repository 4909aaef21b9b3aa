#!/usr/bin/env bash
# The run report against its baseline, the run-summary maker, on the same
# 20-million-event demo run in the same session, rounds interleaved: "quorin
# report" replays the break files once (as run-info does), hashing them as
# it reads them, then draws five figures; it should stay
# within three times run-info. Prints both medians, the ratio and the page's
# size; times are reported, not judged.
# usage: report_bench.sh QUORIN [EVENTS] [ROUNDS]
set -euo pipefail
source "$(dirname "$0")/lib.sh"
quorin=$1
events=${2:-20000000}
rounds=${3:-5}

bench_scratch report
cd "$work"
"$quorin" demo --events "$events" . >/dev/null
run=ovrana/rd gb=ovrana/gb
cat "$run"/break.* >/dev/null

base=() bare=() full=()
for ((i = 0; i < rounds; i++)); do
  base+=("$(bench_wall "$quorin" run-info "$run")")
  bare+=("$(bench_wall "$quorin" report --output bare.html "$run")")
  full+=("$(bench_wall "$quorin" report --genebank "$gb" --output full.html "$run")")
done
b=$(printf '%s\n' "${base[@]}" | bench_median)
echo "demo run of $events events, median of $rounds rounds, $(nproc) CPUs, load $(cut -d' ' -f1 /proc/loadavg)"
printf '%-44s %8.3f s  (baseline)\n' "quorin run-info" "$b"
bench_report "quorin report" "$b" "${bare[@]}"
bench_report "quorin report --genebank" "$b" "${full[@]}"
echo "pages: $(stat -c %s bare.html) and $(stat -c %s full.html) bytes"
