#!/usr/bin/env bash
# The terminal console in a real terminal (tmux), through the small harness
# program: every key the program uses arrives as its PC code, raw kitty and
# modifyOtherKeys sequences decode, a graphics screen shows half blocks and
# gives the text screen back intact, and the terminal is sane after Alt-Q and
# after SIGTERM, SIGINT, SIGHUP, Ctrl-C and a crash.
source "$(dirname "$0")/tmux_lib.sh"
harness=$tmux_program

tmux_start "$harness"
tmux_wait_for "terminal harness"
tmux_wait_for "╔═════"
tmux_wait_for "▲▼ arrows"

# key name for send-keys, then the code shown; neighbours differ so that
# every key changes the screen
while read -r name code; do
  tmux_keys "$name"
  tmux_wait_for "last key: $code"
done <<'KEYS'
Up 0x4800
Down 0x5000
Left 0x4B00
Right 0x4D00
Home 0x4700
End 0x4F00
PPage 0x4900
NPage 0x5100
DC 0x5300
IC 0x5200
F1 0x3B00
F5 0x3F00
F10 0x000A
Tab 0x0009
C-j 0x000A
BTab 0x0F00
BSpace 0x0008
Enter 0x000D
Escape 0x001B
M-b 0x3000
a 0x0061
KEYS

# modified keys as terminals send them when asked: kitty, modifyOtherKeys
tmux_keys -l $'\e[13;5u'
tmux_wait_for "last key: 0x000A"
tmux_keys -l $'\e[27u'
tmux_wait_for "last key: 0x001B"
tmux_keys -l $'\e[27;5;13~'
tmux_wait_for "last key: 0x000A"

# graphics: half blocks over the whole window, then the same text screen
before=$(tmux_screen)
tmux_keys g
tmux_wait_for "▀▀▀▀▀▀▀▀▀▀"
if tmux_screen | grep -qF "terminal harness"; then
  fail "the graphics screen still shows text"
fi
tmux_keys x
tmux_wait_screen "$before"

# a terminal too small for 80x25 gets a message, and the screen comes back
tmux -L "$tmux_socket" resize-window -t test -x 60 -y 20
tmux_wait_for "Please make the terminal at least 80x25."
tmux -L "$tmux_socket" resize-window -t test -x 80 -y 25
tmux_wait_screen "$before"

tmux_quit
tmux -L "$tmux_socket" kill-server

# a fatal signal while waiting for a key, or Ctrl-C: restored, then ended
# by the signal
# (a crash may end under a sanitizer's report: any failure status will do)
for case in "TERM 143" "INT 130" "HUP 129" "C-c 130" "SEGV crash" "ABRT crash"; do
  read -r how want <<<"$case"
  tmux_start "$harness"
  tmux_wait_for "terminal harness"
  if [ "$how" = C-c ]; then
    tmux_keys C-c
  else
    kill -"$how" "$(cat "$tmux_dir/pid")"
  fi
  tmux_wait_exit
  if [ "$want" = crash ]; then
    [ "$(cat "$tmux_dir/status")" != 0 ] || fail "$how ended with status 0"
  else
    tmux_expect_status "$want" "$how"
  fi
  tmux_check_sane
  tmux_screen | grep -qF "terminal harness" && fail "$how did not leave the full-screen mode"
  tmux -L "$tmux_socket" kill-server
done
# a terminal that cannot place the cursor is refused with a message
tmux_start env TERM=dumb "$harness"
tmux_wait_exit
tmux_expect_status 1 "TERM=dumb"
tmux_wait_for 'quorin: cannot use the terminal type "dumb"'
tmux_check_sane
echo "PASS"
