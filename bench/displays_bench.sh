#!/usr/bin/env bash
# The bar display's replay against its baseline, the run-summary maker, on
# the same demo run in the same session: "quorin bars --gif" reads the same
# break files as "quorin run-info" and should stay within twice its wall
# time. Prints both medians and the ratio; times are reported, not judged.
# usage: displays_bench.sh QUORIN [EVENTS] [ROUNDS]
set -euo pipefail
quorin=$1
events=${2:-2000000}
rounds=${3:-5}

work=$(mktemp -d "${TMPDIR:-/tmp}/quorin-bench-displays.XXXXXX")
trap 'rm -rf "$work"' EXIT
cd "$work"
"$quorin" demo --events "$events" . >/dev/null
run=ovrana/rd
"$quorin" run-info "$run" >/dev/null  # the summaries the displays read

# Wall time of one command in seconds, to the millisecond.
wall() {
  local start end
  start=$(date +%s%N)
  "$@" >/dev/null
  end=$(date +%s%N)
  echo "scale=3; ($end - $start) / 1000000000" | bc
}

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

base=() bars=() bars_static=() trace=()
for ((i = 0; i < rounds; i++)); do
  # Interleaved, so that a change in the machine's load touches all alike.
  base+=("$(wall "$quorin" run-info "$run")")
  bars+=("$(wall "$quorin" bars --gif bars.gif "$run")")
  bars_static+=("$(wall "$quorin" bars --update-display no --gif bars.gif "$run")")
  trace+=("$(wall "$quorin" trace --gif trace.gif "$run")")
done
b=$(printf '%s\n' "${base[@]}" | median)
report() {
  local name=$1 m
  shift
  m=$(printf '%s\n' "$@" | median)
  printf '%-34s %8.3f s  %6.2fx run-info\n' "$name" "$m" "$(echo "scale=3; $m / $b" | bc)"
}
echo "demo run of $events events, median of $rounds rounds"
printf '%-34s %8.3f s  (baseline)\n' "quorin run-info" "$b"
report "quorin bars --gif" "${bars[@]}"
report "quorin bars --update-display no" "${bars_static[@]}"
report "quorin trace --gif" "${trace[@]}"
