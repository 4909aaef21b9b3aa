#!/usr/bin/env bash
# Bars following a live demo run in a real terminal (tmux, 80x25): started
# before the run exists, it says on its last line that it waits for it; the time on the
# screen advances while the demo writes and stands still once it has
# stopped; Esc leaves with status 0. Times are read from the screen's "T ="
# label, never from a clock. Trace follows the finished run to its idle
# end, its scales taken from the counts read.
set -uo pipefail
source "$(dirname "$0")/tmux_lib.sh"
tmux_in_work_dir

shown_time() {
  tmux_screen | grep -m1 -F 'T =' | sed -E 's/.*T =[^0-9]*([0-9]+).*/\1/'
}

tmux_start "$tmux_program" bars --follow --graphics blocks run/ovrana/rd
tmux_wait_for "live, waiting for the run (Esc)"
"$tmux_program" demo run --live --rate 30000 --events 75000 >demo.out 2>&1 &
demo=$!

tmux_wait_for "T ="
first=$(shown_time)
seen_more=0
while kill -0 "$demo" 2>/dev/null; do
  sleep 0.5
  now=$(shown_time)
  [ -n "$now" ] && [ "$now" -gt "$first" ] && seen_more=1
done
wait "$demo" || fail "the live demo failed: $(cat demo.out)"
[ "$seen_more" = 1 ] || fail "the time stayed at $first while the demo wrote"

sleep 0.5
stopped=$(shown_time)
sleep 1.5
[ "$(shown_time)" = "$stopped" ] || fail "the time moved from $stopped after the demo stopped"
[ "$stopped" -gt "$first" ] || fail "the time ended at $stopped, not past $first"
tmux_screen | grep -qF "live, 0 lines behind" || fail "the display is behind a finished run"

tmux_keys Escape
tmux_wait_exit
tmux_expect_status 0 "Esc"
tmux_check_sane

# Trace on the finished run, to its idle end: the scales are the highest
# counts read, the last line says the replay ended.
tmux_start "$tmux_program" trace --follow --idle 0.5 --graphics blocks run/ovrana/rd
tmux_wait_for "replay ended: Esc leaves"
tmux_screen | grep -qE 'Xp\(80aaa\)=[0-9]{2,}' || fail "Trace's x scale is not the counts read"
tmux_keys Escape
tmux_wait_exit
tmux_expect_status 0 "Esc after the idle end"
echo "PASS"
