#!/usr/bin/env bash
# quorin itself in a real terminal (tmux, 80x25): the main menu comes up in
# the terminal console, keys move through it and open a form, Esc comes
# back, Alt-Q quits with status 0 and the terminal is left as it was found,
# from the menu as from a form, the pane's title too (tmux shows an ESC _
# string, the kitty questions, as the title); SIGTERM in the menu restores
# the terminal too.
source "$(dirname "$0")/tmux_lib.sh"
quorin=$tmux_program
tmux_in_work_dir

# tmux_start_titled: quorin, graphics left for it to find out, in a pane
# whose title the shell has just set
title="title before quorin"
tmux_start_titled() {
  tmux_start sh -c 'printf "\033]2;%s\033\\" "$1"; exec "$0"' "$quorin" "$title"
}
tmux_expect_title() {
  local got
  got=$(tmux -L "$tmux_socket" display-message -p -t test '#{pane_title}')
  [ "$got" = "$title" ] || fail "$1: the pane's title is \"$got\", not \"$title\""
}

tmux_start_titled
tmux_wait_for "│ Quit"
tmux_expect_title "the start-up questions"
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

tmux_quit
tmux_expect_title "Alt-Q"
tmux -L "$tmux_socket" kill-server

tmux_start_titled
tmux_wait_for "│ Quit"
kill -TERM "$(cat "$tmux_dir/pid")"
tmux_wait_exit
tmux_expect_status 143 "SIGTERM"
tmux_check_sane
tmux_expect_title "SIGTERM"
tmux_screen | grep -qF "│ Quit" && fail "SIGTERM did not leave the full-screen mode"
echo "PASS"
