#!/usr/bin/env bash
# The pace of a replay in a real terminal (tmux, 80x25): Bars on the demo run
# starts at the default pace shown on the last line, with the hint that
# names the terminals of sharper pictures; its texts ("T =", "I_max =", the
# class names) are on the screen as text; + and - double and halve the pace,
# p holds the clock still, 0 runs the rest at full speed to the end; a
# series with a number missing names at its end the file it did not read.
# Times are read from the screen's "T =" label, never from a clock.
set -uo pipefail
quorin=$(realpath "$1")
source "$(dirname "$0")/tmux_lib.sh"

work="$tmux_dir/work"
mkdir -p "$work"
cd "$work" || exit 1
"$quorin" demo . >/dev/null || fail "quorin demo failed"
"$quorin" run-info ovrana/rd >/dev/null || fail "quorin run-info failed"

# The time the picture's "T =" label shows.
shown_time() {
  tmux_screen | grep -m1 -F 'T =' | sed -E 's/.*T =[^0-9]*([0-9]+).*/\1/'
}

# A session of quorin ARGS... that runs Bars from its form.
start_bars() {
  rm -f "$tmux_dir"/stty.* "$tmux_dir/status"
  tmux_start "$quorin" "$@"
  tmux_wait_for "│ Quit"
  tmux_keys b
  tmux_wait_for "Ctrl-Enter to run"
  tmux_keys F10
}

# From the end of the replay back to the menu, then Alt-Q.
leave_bars() {
  tmux_keys Escape
  tmux_wait_for "Ctrl-Enter to run"
  tmux_keys Escape
  tmux_wait_for "│ Quit"
  tmux_keys M-q
  tmux_wait_exit
}

start_bars
tmux_wait_for "pace 20 s (+ - 0 p)"
tmux_wait_for "sharper in xterm -ti vt340"
for text in "T =" "I_max =" "80aaa" "45aaa"; do
  tmux_wait_for "$text"
done

tmux_keys -
tmux_wait_for "pace 40 s (+ - 0 p)"
tmux_keys -
tmux_wait_for "pace 80 s (+ - 0 p)"
tmux_keys +
tmux_wait_for "pace 40 s (+ - 0 p)"

# paused, the clock stands still
tmux_keys p
sleep 0.3
paused=$(shown_time)
sleep 1
[ "$(shown_time)" = "$paused" ] || fail "the time moved from $paused during a pause"
tmux_keys Space
tmux_screen | grep -qF "replay ended" && fail "the replay ended at pace 40 s"

tmux_keys 0
tmux_wait_for "full speed (- p)"
tmux_wait_for "replay ended: Esc leaves, g saves image.gif"
end=$(shown_time)
[ "$end" -gt "$paused" ] || fail "full speed ended at T = $end, not past $paused"
leave_bars
[ "$(cat "$tmux_dir/status")" = 0 ] || fail "Alt-Q ended with status $(cat "$tmux_dir/status")"
tmux_check_sane

# --pace 0 replays at full speed from the start; --graphics blocks, asked
# for, gets no hint
start_bars --pace 0 --graphics blocks
tmux_wait_for "replay ended"
tmux_screen | grep -qF "sharper in" && fail "the hint shows under --graphics blocks"
[ "$(shown_time)" = "$end" ] || fail "--pace 0 ended at T = $(shown_time), not $end"
leave_bars

# a series that stops at a missing number says on the last line, at the
# end, which file it did not read
mv ovrana/rd/break.3 break.3.away
start_bars --pace 0
tmux_wait_for "break.4 not read: the series ends at break.3, which is missing; replay ended"
leave_bars
mv break.3.away ovrana/rd/break.3

"$quorin" --pace soon 2>/dev/null
[ $? = 2 ] || fail "--pace soon was not refused with status 2"
echo "PASS"
