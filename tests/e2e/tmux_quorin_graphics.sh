#!/usr/bin/env bash
# A graphics display of quorin in a real terminal (tmux, 80x25): the Bars
# display of a demo run comes up in half blocks, Esc at its end returns to
# the Bars form exactly as it was, and Alt-Q leaves a sane terminal.
source "$(dirname "$0")/tmux_lib.sh"
quorin=$tmux_program
tmux_in_work_dir
"$quorin" demo . >/dev/null || fail "quorin demo failed"
"$quorin" run-info ovrana/rd >/dev/null || fail "quorin run-info failed"

tmux_start "$quorin" --graphics blocks
tmux_wait_for "│ Quit"
tmux_keys b
tmux_wait_for "Ctrl-Enter to run"
form=$(tmux_screen)

# Ctrl-Enter (F10) runs the display: bars in half blocks, no text left
tmux_keys F10
tmux_wait_for "▀▀▀▀▀▀▀▀▀▀"
tmux_screen | grep -qF "Ctrl-Enter to run" && fail "the graphics screen still shows the form"

# Esc stops the replay (when it has not ended by itself), the next Esc
# leaves the display for the form
for attempt in 1 2 3; do
  tmux_keys Escape
  for i in $(seq 30); do
    [ "$(tmux_screen)" = "$form" ] && break 2
    sleep 0.1
  done
done
tmux_wait_screen "$form"

tmux_keys Escape
tmux_wait_for "│ Quit"
tmux_quit
echo "PASS"
