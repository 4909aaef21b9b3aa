#!/usr/bin/env bash
# The history benchmark: "quorin genotypes" and "quorin phylogeny" (ALife
# CSV and Newick) on a generated genebank of GENOTYPES genotypes (default
# 100,000, over 100 sizes), and "quorin lineage" over a chain of STEPS
# genotypes (default 1,000) of 100 instructions, each step aligned; best of
# ROUNDS (default 5), medians of wall times. The baseline, measured in the
# same run, is "quorin run-info" on a demo run of EVENTS events (default
# 2,000,000).
# usage: bench/history.sh [BUILD_DIR]
set -euo pipefail
source "$(dirname "$0")/lib.sh"
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build-bench}
genotypes=${GENOTYPES:-100000}
steps=${STEPS:-1000}
rounds=${ROUNDS:-5}
events=${EVENTS:-2000000}

cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DQUORIN_BENCH=ON -DQUORIN_TESTS=OFF >/dev/null
cmake --build "$build" -j4 --target quorin genebank_gen >/dev/null
quorin=$build/src/quorin
gen=$build/bench/genebank_gen

bench_scratch history
mkdir -p "$work/tree" "$work/chain"
"$quorin" demo "$work/run" --events "$events" >/dev/null
"$gen" "$work/tree" tree "$genotypes"
"$gen" "$work/chain" chain "$steps" 100
last=$(printf '0100%s' "$("$quorin" genotypes "$work/chain" | tail -n 1 | cut -f 3)")
cat "$work"/tree/*.gen "$work"/chain/*.gen >/dev/null

# median ROUNDS runs of CMD... in seconds
median_of() {
  local times=() _
  for _ in $(seq "$rounds"); do
    times+=("$(bench_wall "$@")")
  done
  printf '%s\n' "${times[@]}" | bench_median
}
# peak memory of one run of CMD..., in MB
peak_mb() { /usr/bin/time -f "%M" "$@" 2>&1 >/dev/null | tail -n 1 | awk '{ printf "%.1f", $1 / 1024 }'; }

run_info=("$quorin" run-info "$work/run/ovrana/rd")
genotypes_cmd=("$quorin" genotypes --output "$work/g.tsv" "$work/tree")
alife_cmd=("$quorin" phylogeny --output "$work/p.csv" "$work/tree")
newick_cmd=("$quorin" phylogeny --format newick --output "$work/p.nwk" "$work/tree")
lineage_cmd=("$quorin" lineage --output "$work/l.tsv" "$work/chain" "$last")
t_r=$(median_of "${run_info[@]}")
t_g=$(median_of "${genotypes_cmd[@]}")
t_a=$(median_of "${alife_cmd[@]}")
t_n=$(median_of "${newick_cmd[@]}")
t_l=$(median_of "${lineage_cmd[@]}")
rows=$(($(wc -l <"$work/l.tsv") - 1))

printf '%s cores, load %s; baseline: run-info on %s events %.3f s\n' "$(nproc)" \
  "$(cut -d' ' -f1 /proc/loadavg)" "$events" "$t_r"
report() {
  printf '%-32s %7.3f s  peak %6s MB  %5.2fx run-info\n' "$1" "$2" "$3" \
    "$(echo "scale=3; $2 / $t_r" | bc)"
}
report "genotypes ($genotypes)" "$t_g" "$(peak_mb "${genotypes_cmd[@]}")"
report "phylogeny alife ($genotypes)" "$t_a" "$(peak_mb "${alife_cmd[@]}")"
report "phylogeny newick ($genotypes)" "$t_n" "$(peak_mb "${newick_cmd[@]}")"
report "lineage ($rows steps of 100)" "$t_l" "$(peak_mb "${lineage_cmd[@]}")"
