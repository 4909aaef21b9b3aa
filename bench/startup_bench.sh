#!/usr/bin/env bash
# Start-up: the shared objects a command loads (counted in the dynamic
# loader's own log, LD_DEBUG=libs) and the wall time of "quorin --help"
# (start-up alone), of "quorin --version" and of run-info on a small run,
# medians of RUNS runs, beside /bin/true's; with BASELINE, another quorin
# binary, the same for it and the median ratio of run-info on an EVENTS
# run, QUORIN over BASELINE, of ROUNDS pairs on all the CPUs and on one
# (taskset -c 0).
# Prints the figures with the core count and the load; judges nothing.
# usage: bench/startup_bench.sh QUORIN [BASELINE]
#   SMALL (200000), EVENTS (20000000), RUNS (30), ROUNDS (7)
set -euo pipefail
source "$(dirname "$0")/lib.sh"
quorin=$(realpath "$1")
baseline=${2:+$(realpath "$2")}
small=${SMALL:-200000}
events=${EVENTS:-20000000}
runs=${RUNS:-30}
rounds=${ROUNDS:-7}

bench_scratch startup
"$quorin" demo "$work/small" --events "$small" >/dev/null
run=$work/small/ovrana/rd

# loaded PROGRAM ARGS...: how many shared objects the command loads.
loaded() { (cd "$work" && LD_DEBUG=libs "$@" 2>&1 >/dev/null | grep -c 'calling init:'); }

# median_wall CMD...: the median wall time of RUNS runs, in milliseconds.
median_wall() {
  for ((i = 0; i < runs; i++)); do bench_wall "$@"; done | bench_median |
    xargs printf '%s * 1000\n' | bc -l | xargs printf '%.1f'
}

echo "machine: $(nproc) CPUs; load at start: $(cut -d' ' -f1-3 /proc/loadavg)"
for q in "$quorin" ${baseline:+"$baseline"}; do
  echo "$q:"
  echo "  shared objects loaded: --version $(loaded "$q" --version), run-info $(loaded "$q" run-info "$run")," \
    "plot diversity $(loaded "$q" plot diversity --output "$work/d.svg" "$run")"
  echo "  wall, median of $runs: /bin/true $(median_wall /bin/true) ms, --help $(median_wall "$q" --help) ms," \
    "--version $(median_wall "$q" --version) ms, run-info ($small events) $(median_wall "$q" run-info "$run") ms"
done

if [ -n "$baseline" ]; then
  "$quorin" demo "$work/large" --events "$events" >/dev/null
  large=$work/large/ovrana/rd
  for pin in "0-$(($(nproc) - 1))" 0; do
    bench_wall taskset -c "$pin" "$quorin" run-info "$large" >/dev/null  # warm-up: page cache
    for ((i = 0; i < rounds; i++)); do
      a=$(bench_wall taskset -c "$pin" "$quorin" run-info "$large")
      b=$(bench_wall taskset -c "$pin" "$baseline" run-info "$large")
      echo "$a / $b" | bc -l
    done | bench_median | xargs printf "run-info on $events events, $(taskset -c "$pin" nproc) CPUs: quorin / baseline %.3f (median of $rounds pairs)\n"
  done
fi
echo "load at end: $(cut -d' ' -f1-3 /proc/loadavg)"
