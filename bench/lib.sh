# Timing helpers the benchmark scripts share (source it). Times are wall
# seconds of one whole process; nothing here judges them.

# bench_wall CMD...: seconds of wall time of one run of CMD, its output dropped.
bench_wall() {
  local start end
  start=$(date +%s%N)
  "$@" >/dev/null 2>&1
  end=$(date +%s%N)
  echo "($end - $start) / 1000000000" | bc -l
}

# bench_median: the median of the numbers on standard input, one a line.
bench_median() { sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

# bench_best_of ROUNDS CMD...: the lowest wall time (s) of ROUNDS runs of CMD
# and the peak memory (KB) of that run.
bench_best_of() {
  local rounds=$1 best="" mem="" t m out
  shift
  out=$(mktemp)
  for _ in $(seq "$rounds"); do
    /usr/bin/time -o "$out" -f "%e %M" "$@" >/dev/null 2>&1
    read -r t m <"$out"
    if [ -z "$best" ] || awk "BEGIN{exit !($t < $best)}"; then
      best=$t mem=$m
    fi
  done
  rm -f "$out"
  echo "$best $mem"
}
