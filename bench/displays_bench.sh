#!/usr/bin/env bash
# The bar display's replay against its baseline, the run-summary maker, on
# the same demo run in the same session: "quorin bars --gif" reads the same
# break files as "quorin run-info" and should stay within twice its wall
# time. Prints both medians and the ratio; times are reported, not judged.
# usage: displays_bench.sh QUORIN [EVENTS] [ROUNDS]
set -euo pipefail
source "$(dirname "$0")/lib.sh"
quorin=$1
events=${2:-2000000}
rounds=${3:-5}

bench_scratch displays
cd "$work"
"$quorin" demo --events "$events" . >/dev/null
run=ovrana/rd
"$quorin" run-info "$run" >/dev/null  # the summaries the displays read

base=() bars=() bars_static=() trace=()
for ((i = 0; i < rounds; i++)); do
  # Interleaved, so that a change in the machine's load touches all alike.
  base+=("$(bench_wall "$quorin" run-info "$run")")
  bars+=("$(bench_wall "$quorin" bars --gif bars.gif "$run")")
  bars_static+=("$(bench_wall "$quorin" bars --update-display no --gif bars.gif "$run")")
  # Size classes, which every demo run holds: a longer run may hold no
  # genotype of the default pair, and the command would only time a refusal.
  trace+=("$(bench_wall "$quorin" trace --genotypes no --x 80 --y 45 --gif trace.gif "$run")")
done
b=$(printf '%s\n' "${base[@]}" | bench_median)
echo "demo run of $events events, median of $rounds rounds"
printf '%-44s %8.3f s  (baseline)\n' "quorin run-info" "$b"
bench_report "quorin bars --gif" "$b" "${bars[@]}"
bench_report "quorin bars --update-display no" "$b" "${bars_static[@]}"
bench_report "quorin trace --gif (sizes 80, 45)" "$b" "${trace[@]}"
