#!/usr/bin/env bash
# quorin itself in a real terminal (tmux, 80x25): the main menu comes up in
# the terminal console, keys move through it and open a form, Esc comes
# back, Alt-Q quits with status 0 and the terminal is left as it was found;
# SIGTERM in the menu restores the terminal too.
set -uo pipefail
quorin=$(realpath "$1")
source "$(dirname "$0")/tmux_lib.sh"

work="$tmux_dir/work"
mkdir -p "$work"
cd "$work" || exit 1

tmux_start "$quorin"
tmux_wait_for "│ Quit"
tmux_wait_for "│running size distribution"
menu=$(tmux_screen)

# Down moves the highlight: the description line follows it
tmux_keys Down
tmux_wait_for "│x,y-trajectory of two sizes"
tmux_keys Up
tmux_wait_screen "$menu"

# B opens the Bars form with its instruction line; Esc returns to the menu
tmux_keys b
tmux_wait_for "bars"
tmux_wait_for "Esc to exit; Ctrl-Enter to run"
tmux_keys Escape
tmux_wait_screen "$menu"

tmux_keys M-q
tmux_wait_exit
[ "$(cat "$tmux_dir/status")" = 0 ] || fail "Alt-Q ended with status $(cat "$tmux_dir/status")"
tmux_check_sane
tmux -L "$tmux_socket" kill-server

rm -f "$tmux_dir"/stty.* "$tmux_dir/status"
tmux_start "$quorin"
tmux_wait_for "│ Quit"
kill -TERM "$(cat "$tmux_dir/pid")"
tmux_wait_exit
[ "$(cat "$tmux_dir/status")" = 143 ] || fail "SIGTERM ended with status $(cat "$tmux_dir/status")"
tmux_check_sane
tmux_screen | grep -qF "│ Quit" && fail "SIGTERM did not leave the full-screen mode"
echo "PASS"
