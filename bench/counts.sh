#!/usr/bin/env bash
# The counts benchmark: "quorin counts" (TSV and JSON) against "quorin
# run-info" on the same demo run of EVENTS events (default 20 million),
# best of ROUNDS (default 3) with the files in the page cache. Both replay
# the series the same way; counts writes every class of every window where
# run-info writes 55, so the ratio of their times is what the table costs.
# Prints the wall times, the ratios and the peak memory of each.
# usage: bench/counts.sh [BUILD_DIR]
set -euo pipefail
source "$(dirname "$0")/lib.sh"
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build-bench}
events=${EVENTS:-20000000}
rounds=${ROUNDS:-3}

cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DQUORIN_BENCH=ON -DQUORIN_TESTS=OFF >/dev/null
cmake --build "$build" -j4 --target quorin >/dev/null
quorin=$build/src/quorin

bench_scratch counts
"$quorin" demo "$work/run" --events "$events" >/dev/null
run=$work/run/ovrana/rd
cat "$run"/break.* >/dev/null

read -r t_r m_r < <(bench_best_of "$rounds" "$quorin" run-info "$run")
read -r t_c m_c < <(bench_best_of "$rounds" "$quorin" counts --output "$work/counts.tsv" "$run")
read -r t_g m_g < <(bench_best_of "$rounds" "$quorin" counts --genotypes --output "$work/counts.g.tsv" "$run")
read -r t_j m_j < <(bench_best_of "$rounds" "$quorin" counts --format json --output "$work/counts.json" "$run")
rows=$(($(wc -l <"$work/counts.tsv") - 1))
grows=$(($(wc -l <"$work/counts.g.tsv") - 1))

awk -v n="$events" -v r="$t_r" -v c="$t_c" -v g="$t_g" -v j="$t_j" -v rows="$rows" \
    -v grows="$grows" -v mr="$m_r" -v mc="$m_c" -v mg="$m_g" -v mj="$m_j" \
    -v cores="$(nproc)" -v load="$(cut -d' ' -f1 /proc/loadavg)" 'BEGIN {
  printf "series: %d events; %d cores, load %s\n", n, cores, load
  printf "quorin run-info:             %7.3f s  peak %6.1f MB\n", r, mr / 1024
  printf "quorin counts (%8d rows): %7.3f s  peak %6.1f MB  %.2fx run-info\n", rows, c, mc / 1024, c / r
  printf "counts --genotypes (%7d): %7.3f s  peak %6.1f MB  %.2fx run-info\n", grows, g, mg / 1024, g / r
  printf "counts --format json:        %7.3f s  peak %6.1f MB  %.2fx run-info\n", j, mj / 1024, j / r
}'
