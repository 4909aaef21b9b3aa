#!/usr/bin/env bash
# Runs whose classes stay alive, one born per window of 100 million
# instructions, at N classes (default 20,000 and 40,000): "quorin run-info"
# and "quorin plot abundance" on each, against the same commands on a run of
# the same N events and windows whose births go round 60 classes (so that its
# window blocks hold as many records, 55), written and measured in the same
# session. A replay must cost its events and its windows' 55 records, not
# windows times classes: the ratio to the 60-class run stays flat as N
# doubles, and the time about doubles (a block that sorted every class alive
# made it four times). Best of ROUNDS (default 3),
# with the peak memory of that run; times are reported, not judged.
# usage: alive_classes.sh QUORIN [ROUNDS] [N...]
set -euo pipefail
source "$(dirname "$0")/lib.sh"
quorin=$1
rounds=${2:-3}
shift $(($# < 2 ? $# : 2))
sizes=("$@")
if [ ${#sizes[@]} -eq 0 ]; then
  sizes=(20000 40000)
fi

bench_scratch alive

# write_run DIR N ALIVE: N births a window apart; ALIVE 1 gives each a size
# of its own (every class stays alive), 0 puts them in sizes 2 to 61 in turn.
write_run() {
  mkdir -p "$1"
  /usr/bin/python3 - "$2" "$3" >"$1/break.1" <<'EOF'
import string, sys
n, alive = int(sys.argv[1]), sys.argv[2] == "1"
L = string.ascii_lowercase
print("0 b 1 aaa")
for s in range(2, n + 1):
    k = s if alive else 2 + s % 60
    print("5f5e100 %d %s%s%s" % (k, L[k // 676 % 26], L[k // 26 % 26], L[k % 26]))
EOF
}

echo "classes alive, one born per window; best of $rounds, $(nproc) CPUs, load $(cut -d' ' -f1 /proc/loadavg)"
printf '%-7s %-38s %9s %9s %9s\n' N command seconds ratio "peak MB"
declare -A seconds
for n in "${sizes[@]}"; do
  write_run "$work/few$n" "$n" 0
  write_run "$work/alive$n" "$n" 1
  for cmd in run-info plot; do
    args=(run-info --quiet)
    name="quorin run-info"
    if [ "$cmd" = plot ]; then
      args=(plot abundance --quiet --output "$work/a.png")
      name="quorin plot abundance"
    fi
    read -r t_one m_one < <(bench_best_of "$rounds" "$quorin" "${args[@]}" "$work/few$n")
    read -r t_all m_all < <(bench_best_of "$rounds" "$quorin" "${args[@]}" "$work/alive$n")
    seconds[$cmd$n]=$t_all
    awk -v n="$n" -v name="$name" -v t1="$t_one" -v m1="$m_one" -v t="$t_all" -v m="$m_all" 'BEGIN {
      printf "%-7d %-38s %9.3f %9s %9.1f\n", n, name " (60 classes)", t1, "baseline", m1 / 1024
      printf "%-7d %-38s %9.3f %8.2fx %9.1f\n", n, name " (" n " alive)", t, t / (t1 > 0 ? t1 : 0.001), m / 1024
    }'
  done
done
if [ ${#sizes[@]} -ge 2 ]; then
  a=${sizes[0]} b=${sizes[${#sizes[@]} - 1]}
  for cmd in run-info plot; do
    awk -v a="$a" -v b="$b" -v cmd="$cmd" -v ta="${seconds[$cmd$a]}" -v tb="${seconds[$cmd$b]}" 'BEGIN {
      printf "%s from %d to %d classes: %.2fx the time (%.1fx the classes)\n", cmd, a, b,
             tb / (ta > 0 ? ta : 0.001), b / a
    }'
  done
fi
