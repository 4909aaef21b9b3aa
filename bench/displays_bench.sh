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

work=$(mktemp -d "${TMPDIR:-/tmp}/quorin-bench-displays.XXXXXX")
trap 'rm -rf "$work"' EXIT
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
  trace+=("$(bench_wall "$quorin" trace --gif trace.gif "$run")")
done
b=$(printf '%s\n' "${base[@]}" | bench_median)
report() {
  local name=$1 m
  shift
  m=$(printf '%s\n' "$@" | bench_median)
  printf '%-34s %8.3f s  %6.2fx run-info\n' "$name" "$m" "$(echo "scale=3; $m / $b" | bc)"
}
echo "demo run of $events events, median of $rounds rounds"
printf '%-34s %8.3f s  (baseline)\n' "quorin run-info" "$b"
report "quorin bars --gif" "${bars[@]}"
report "quorin bars --update-display no" "${bars_static[@]}"
report "quorin trace --gif" "${trace[@]}"
