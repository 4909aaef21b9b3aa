#!/usr/bin/env bash
# The evolutionary history through a run against its baselines, on the same
# 20-million-event demo run in the same session, rounds interleaved:
# "phylogeny --metrics --every 1" (a row at every million instructions)
# against "counts --genotypes", the replay it should stay within 1.5 times
# of, and "plot muller" (PNG and SVG) and "plot phylogeny --run" against
# "run-info", which they should stay within twice of. Prints the medians and
# the ratios; times are reported, not judged.
# usage: history_figures_bench.sh QUORIN [EVENTS] [ROUNDS]
set -euo pipefail
source "$(dirname "$0")/lib.sh"
quorin=$1
events=${2:-20000000}
rounds=${3:-5}

bench_scratch history-figures
cd "$work"
"$quorin" demo --events "$events" . >/dev/null
run=ovrana/rd gb=ovrana/gb
cat "$run"/break.* >/dev/null

base=() counts=() counts1=() metrics=() muller=() muller_svg=() tree=()
for ((i = 0; i < rounds; i++)); do
  base+=("$(bench_wall "$quorin" run-info "$run")")
  counts+=("$(bench_wall "$quorin" counts --genotypes --output c.tsv "$run")")
  counts1+=("$(bench_wall "$quorin" counts --genotypes --every 1 --output c1.tsv "$run")")
  metrics+=("$(bench_wall "$quorin" phylogeny --run "$run" --metrics --every 1 --output m.tsv "$gb")")
  muller+=("$(bench_wall "$quorin" plot muller --genebank "$gb" --output m.png "$run")")
  muller_svg+=("$(bench_wall "$quorin" plot muller --genebank "$gb" --output m.svg "$run")")
  tree+=("$(bench_wall "$quorin" plot phylogeny --run "$run" --output p.png "$gb")")
done
median() { printf '%s\n' "$@" | bench_median; }
b=$(median "${base[@]}")
c=$(median "${counts[@]}")
c1=$(median "${counts1[@]}")
m=$(median "${metrics[@]}")
echo "demo run of $events events ($(($(wc -l <m.tsv) - 1)) metrics rows, $(ls "$gb" | grep -c '\.gen$') genebank files), median of $rounds rounds, $(nproc) CPUs, load $(cut -d' ' -f1 /proc/loadavg)"
printf '%-44s %8.3f s  (baseline)\n' "quorin run-info" "$b"
printf '%-44s %8.3f s  (baseline of the metrics)\n' "quorin counts --genotypes" "$c"
printf '%-44s %8.3f s  %6.2fx counts --genotypes\n' "quorin counts --genotypes --every 1" "$c1" \
  "$(echo "scale=3; $c1 / $c" | bc)"
printf '%-44s %8.3f s  %6.2fx counts --genotypes\n' "quorin phylogeny --metrics --every 1" "$m" \
  "$(echo "scale=3; $m / $c" | bc)"
bench_report "quorin plot muller (PNG)" "$b" "${muller[@]}"
bench_report "quorin plot muller (SVG)" "$b" "${muller_svg[@]}"
bench_report "quorin plot phylogeny --run (PNG)" "$b" "${tree[@]}"
