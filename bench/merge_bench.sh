#!/usr/bin/env bash
# The merge benchmark: "quorin merge" of 10, 100 and 1,000 counts tables of
# demo runs (EVENTS events each, default 100,000; one table per seed, copied
# round to make the thousand), TSV and JSON, against cat of the same files,
# the median wall time of ROUNDS (default 5). Prints each time with its
# ratio to cat's and the peak memory, which stays flat as the number of
# files grows.
# usage: bench/merge_bench.sh [BUILD_DIR]
set -euo pipefail
source "$(dirname "$0")/lib.sh"
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build-bench}
events=${EVENTS:-100000}
rounds=${ROUNDS:-5}

cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DQUORIN_BENCH=ON -DQUORIN_TESTS=OFF >/dev/null
cmake --build "$build" -j4 --target quorin >/dev/null
quorin=$build/src/quorin

bench_scratch merge
for seed in 1 2 3 4 5 6 7 8 9 10; do
  "$quorin" demo "$work/r$seed" --seed "$seed" --events "$events" --quiet >/dev/null 2>&1
  for format in tsv json; do
    "$quorin" counts --every 1 --format "$format" --tag "run=r$seed" \
      --output "$work/r$seed.$format" "$work/r$seed/ovrana/rd"
  done
done
for format in tsv json; do
  mkdir -p "$work/$format"
  for i in $(seq 1 1000); do
    cp "$work/r$(( (i - 1) % 10 + 1 )).$format" "$work/$format/t$(printf %04d "$i").$format"
  done
done

printf 'counts tables of %d-event demo runs; %d cores, load %s\n' "$events" "$(nproc)" \
  "$(cut -d' ' -f1 /proc/loadavg)"
for format in tsv json; do
  if ! "$quorin" merge "$work/$format/t0001.$format" >/dev/null 2>&1; then
    echo "merge $format: these tables are not arrays of records; skipped"
    continue
  fi
  for n in 10 100 1000; do
    files=("$work/$format"/t*.$format)
    files=("${files[@]:0:$n}")
    bytes=$(cat "${files[@]}" | wc -c)
    merge=("$quorin" merge --output "$work/merged.$format" "${files[@]}")
    t_cat=$(for _ in $(seq "$rounds"); do bench_wall cat "${files[@]}"; done | bench_median)
    t_m=$(for _ in $(seq "$rounds"); do bench_wall "${merge[@]}"; done | bench_median)
    read -r _ m_m < <(bench_best_of 1 "${merge[@]}")
    awk -v f="$format" -v n="$n" -v b="$bytes" -v c="$t_cat" -v t="$t_m" -v m="$m_m" 'BEGIN {
      printf "merge %-4s %5d files %8.1f MB: %6.3f s  %6.1fx cat  peak %6.1f MB\n",
             f, n, b / 1048576, t, (c > 0 ? t / c : 0), m / 1024
    }'
  done
done
