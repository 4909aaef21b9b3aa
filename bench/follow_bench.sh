#!/usr/bin/env bash
# Whether Bars keeps up with a run written live: `quorin demo --live` at
# RATE events a second beside `quorin bars --follow` in a real terminal
# (tmux, half blocks), all of it on two CPUs (taskset -c 0,1). At the end of
# each second of writing, the lines the display is behind, from its status
# line, against the lines written in that second (the baseline of the same
# run): a ratio near 0 keeps up, one near or past 1 falls behind.
# Prints the figures with the core count and the load; judges nothing.
# usage: bench/follow_bench.sh QUORIN
#   RATE (200000), WRITE_SECONDS (10), PIN (0,1)
set -euo pipefail
source "$(dirname "$0")/lib.sh"
quorin=$(realpath "$1")
rate=${RATE:-200000}
seconds=${WRITE_SECONDS:-10}
pin=${PIN:-0,1}
command -v tmux >/dev/null || { echo "tmux is not installed"; exit 1; }

work=$(mktemp -d "${TMPDIR:-/tmp}/quorin-bench-follow.XXXXXX")
socket="quorin-bench-follow-$$"
trap 'tmux -L "$socket" kill-server 2>/dev/null; rm -rf "$work"' EXIT
cd "$work"
export LANG=C.UTF-8

taskset -c "$pin" tmux -u -L "$socket" -f /dev/null new-session -d -s bench -x 80 -y 25 \
  "$(printf '%q ' "$quorin") bars --follow --graphics blocks run/ovrana/rd; sleep 600"
screen() { tmux -L "$socket" capture-pane -p -t bench; }
for _ in $(seq 100); do
  screen | grep -qF "waiting for the run" && break
  sleep 0.1
done

events=$((rate * seconds))
taskset -c "$pin" "$quorin" demo run --live --rate "$rate" --events "$events" >demo.out &
demo=$!
echo "follow: bars --follow beside demo --live at $rate events/s on CPUs $pin;" \
  "$(nproc) CPUs, load $(cut -d' ' -f1-3 /proc/loadavg)"
printf '%8s %14s %10s\n' second lines_behind ratio
start=$(date +%s.%N)
for ((s = 1; s <= seconds; s++)); do
  # The end of second s of writing.
  sleep "$(echo "$start + $s - $(date +%s.%N)" | bc)"
  behind=$(screen | grep -o 'live, [0-9]* lines behind' | grep -o '[0-9]*' || echo "?")
  ratio=$(echo "scale=4; ${behind:-0} / $rate" | bc 2>/dev/null || echo "?")
  printf '%8d %14s %10s\n' "$s" "$behind" "$ratio"
done
wait "$demo"
sleep 1
after=$(screen | grep -o 'live, [0-9]* lines behind' | grep -o '[0-9]*' || echo "?")
printf '%8s %14s\n' "1s after" "$after"
