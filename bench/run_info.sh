#!/usr/bin/env bash
# The Run Info benchmark. Writes a demo run of EVENTS events (default 20
# million) outside the repository, then measures in the same run, best of
# ROUNDS (default 3) with the files in the page cache: "quorin run-info",
# "wc -l" over the same break files, and bench_fgets_replay (the replay
# written the direct way with fgets and sscanf). Prints the wall times, the
# ratios, events per second, and the peak memory of quorin run-info on the
# whole series and on a quarter of it (memory must not grow with length).
# usage: bench/run_info.sh [BUILD_DIR]
set -euo pipefail
source "$(dirname "$0")/lib.sh"
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build-bench}
events=${EVENTS:-20000000}
rounds=${ROUNDS:-3}

cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DQUORIN_BENCH=ON -DQUORIN_TESTS=OFF >/dev/null
cmake --build "$build" -j8 --target quorin bench_fgets_replay >/dev/null
quorin=$build/src/quorin
baseline=$build/bench/bench_fgets_replay

bench_scratch run-info
"$quorin" demo "$work/full" --events "$events" >/dev/null
"$quorin" demo "$work/quarter" --events $((events / 4)) >/dev/null
full=$work/full/ovrana/rd
quarter=$work/quarter/ovrana/rd
cat "$full"/break.* "$quarter"/break.* >/dev/null

files=$(ls "$full" | grep -c '^break\.')
read -r t_wc _ < <(cd "$full" && bench_best_of "$rounds" sh -c 'wc -l break.*')
read -r t_q m_q < <(bench_best_of "$rounds" "$quorin" run-info "$full")
read -r t_b m_b < <(bench_best_of "$rounds" "$baseline" "$full")
read -r _ m_q4 < <(bench_best_of "$rounds" "$quorin" run-info "$quarter")

n_q=$("$quorin" run-info "$full" | sed -n 's/ events$//p')
n_b=$("$baseline" "$full" | sed -n 's/ events$//p')
if [ "$n_q" != "$n_b" ] || [ "$n_q" != "$events" ]; then
  echo "event counts differ: quorin $n_q, baseline $n_b, generated $events" >&2
  exit 1
fi

awk -v n="$events" -v f="$files" -v wc="$t_wc" -v q="$t_q" -v b="$t_b" \
    -v mq="$m_q" -v mb="$m_b" -v mq4="$m_q4" 'BEGIN {
  printf "series: %d events in %d break files\n", n, f
  printf "wc -l:               %7.3f s\n", wc
  printf "quorin run-info:     %7.3f s  %6.1f million events/s  peak %6.1f MB\n", q, n / q / 1e6, mq / 1024
  printf "fgets+sscanf replay: %7.3f s  %6.1f million events/s  peak %6.1f MB\n", b, n / b / 1e6, mb / 1024
  printf "run-info vs fgets+sscanf: %5.1f times faster (target: 20 or more)\n", b / q
  printf "run-info vs wc -l:        %5.1f times slower (target: 10 or less)\n", q / wc
  printf "peak memory, quarter vs whole series: %.1f MB vs %.1f MB\n", mq4 / 1024, mq / 1024
}'
