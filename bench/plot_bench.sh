#!/usr/bin/env bash
# The abundance figure against its baseline, the run-summary maker, on the
# same demo run in the same session: "quorin plot abundance" is one counts
# replay of the break files, as "quorin run-info" is one replay, and should
# stay within twice its wall time. Prints both medians and the ratios;
# times are reported, not judged.
# usage: plot_bench.sh QUORIN [EVENTS] [ROUNDS]
set -euo pipefail
source "$(dirname "$0")/lib.sh"
quorin=$1
events=${2:-20000000}
rounds=${3:-5}

bench_scratch plot
cd "$work"
"$quorin" demo --events "$events" . >/dev/null
run=ovrana/rd

base=() sizes=() genotypes=() svg=()
for ((i = 0; i < rounds; i++)); do
  # Interleaved, so that a change in the machine's load touches all alike.
  base+=("$(bench_wall "$quorin" run-info "$run")")
  sizes+=("$(bench_wall "$quorin" plot abundance --output a.png "$run")")
  genotypes+=("$(bench_wall "$quorin" plot abundance --genotypes --output g.png "$run")")
  svg+=("$(bench_wall "$quorin" plot abundance --genotypes --output g.svg "$run")")
done
b=$(printf '%s\n' "${base[@]}" | bench_median)
echo "demo run of $events events, median of $rounds rounds, $(nproc) CPUs, load $(cut -d' ' -f1 /proc/loadavg)"
printf '%-44s %8.3f s  (baseline)\n' "quorin run-info" "$b"
bench_report "quorin plot abundance (PNG)" "$b" "${sizes[@]}"
bench_report "quorin plot abundance --genotypes (PNG)" "$b" "${genotypes[@]}"
bench_report "quorin plot abundance --genotypes (SVG)" "$b" "${svg[@]}"
