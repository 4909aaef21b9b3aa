# Timing helpers the benchmark scripts share (source it). Times are wall
# seconds of one whole process; nothing here judges them.

# bench_wall CMD...: seconds of wall time of one run of CMD, its output dropped.
# A run that fails stops the bench: the time of a refusal measures nothing.
bench_wall() {
  local start end
  start=$(date +%s%N)
  if ! "$@" >/dev/null 2>&1; then
    echo "bench: failed: $*" >&2
    return 1
  fi
  end=$(date +%s%N)
  echo "($end - $start) / 1000000000" | bc -l
}

# bench_median: the median of the numbers on standard input, one a line.
bench_median() { sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

# bench_report NAME BASELINE TIMES...: the median of TIMES and its ratio to
# BASELINE (seconds), on one line after NAME.
bench_report() {
  local name=$1 base=$2 m
  shift 2
  m=$(printf '%s\n' "$@" | bench_median)
  printf '%-44s %8.3f s  %6.2fx run-info\n' "$name" "$m" "$(echo "scale=3; $m / $base" | bc)"
}

# bench_best_of ROUNDS CMD...: the lowest wall time (s) of ROUNDS runs of CMD
# and the peak memory (KB) of that run. The time is taken to the microsecond
# around the run, since time's own %e has two decimals.
bench_best_of() {
  local rounds=$1 best="" mem="" t m out start end
  shift
  out=$(mktemp)
  for _ in $(seq "$rounds"); do
    start=$(date +%s%N)
    /usr/bin/time -o "$out" -f "%M" "$@" >/dev/null 2>&1
    end=$(date +%s%N)
    read -r m <"$out"
    t=$(echo "scale=6; ($end - $start) / 1000000000" | bc -l)
    if [ -z "$best" ] || awk "BEGIN{exit !($t < $best)}"; then
      best=$t mem=$m
    fi
  done
  rm -f "$out"
  echo "$best $mem"
}

# bench_scratch NAME: a scratch directory for the bench's runs and outputs,
# in $work, removed when the script exits.
bench_scratch() {
  work=$(mktemp -d "${TMPDIR:-/tmp}/quorin-bench-$1.XXXXXX")
  trap 'rm -rf "$work"' EXIT
}
