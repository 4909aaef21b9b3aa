#!/usr/bin/env bash
# A graphics display of quorin in a real terminal (tmux, 80x25): the Bars
# display of a demo run comes up in half blocks, Esc at its end returns to
# the Bars form exactly as it was, and Alt-Q leaves a sane terminal.
set -uo pipefail
quorin=$(realpath "$1")
source "$(dirname "$0")/tmux_lib.sh"

work="$tmux_dir/work"
mkdir -p "$work"
cd "$work" || exit 1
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
tmux_keys M-q
tmux_wait_exit
[ "$(cat "$tmux_dir/status")" = 0 ] || fail "Alt-Q ended with status $(cat "$tmux_dir/status")"
tmux_check_sane
echo "PASS"
