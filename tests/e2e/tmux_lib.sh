# The shared start and helpers of the tests that run a program in a real
# terminal: a private tmux server with one 80x25 window, keys sent with
# send-keys, the screen read with capture-pane. Source it first thing from a
# script whose first argument is the program under test: it sets the shell
# options, $tmux_program (that program's full path) and a scratch $tmux_dir
# removed at exit; then call tmux_start with the command to run.

set -uo pipefail
if [ $# -lt 1 ]; then
  echo "usage: $0 PROGRAM" >&2
  exit 2
fi
tmux_program=$(realpath "$1")

if ! command -v tmux >/dev/null 2>&1; then
  echo "SKIP: tmux is not installed (scripts/setup installs it)"
  exit 77
fi

export LANG=C.UTF-8
export LSAN_OPTIONS="suppressions=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/tmux_lsan.supp:print_suppressions=0"
tmux_dir=$(mktemp -d)
tmux_runs=0
tmux_socket="quorin-test-$$-0"
trap 'tmux -L "$tmux_socket" kill-server 2>/dev/null; rm -rf "$tmux_dir"' EXIT

fail() {
  echo "FAIL: $*"
  echo "--- screen ---"
  tmux_screen
  exit 1
}

tmux_screen() {
  tmux -L "$tmux_socket" capture-pane -p -t test 2>/dev/null
}

# tmux_in_work_dir: makes $tmux_dir/work and works in it from now on.
tmux_in_work_dir() {
  work="$tmux_dir/work"
  mkdir -p "$work"
  cd "$work" || exit 1
}

# tmux_start COMMAND...: runs the command in the terminal (80 columns,
# $tmux_rows rows, 25 unless set); $tmux_dir/pid gets
# its process id, $tmux_dir/status its exit status, and $tmux_dir/stty.before
# and stty.after the line settings before and after it. The outer shell
# traps Ctrl-C's SIGINT (a trap, unlike an ignore, is not inherited), so it
# lives on to record the status when the program is interrupted.
tmux_start() {
  local cmd
  printf -v cmd '%q ' "$@"
  rm -f "$tmux_dir"/stty.* "$tmux_dir/status"
  # A server of its own each time: one that was just killed may still hold
  # its socket and take the new session down with it.
  tmux -L "$tmux_socket" kill-server 2>/dev/null
  tmux_runs=$((tmux_runs + 1))
  tmux_socket="quorin-test-$$-$tmux_runs"
  tmux -u -L "$tmux_socket" -f /dev/null new-session -d -s test -x 80 -y "${tmux_rows:-25}" \
    "trap true INT; stty -a > $tmux_dir/stty.before; sh -c 'echo \$\$ > $tmux_dir/pid; exec $cmd'; \
     echo \$? > $tmux_dir/status; stty -a > $tmux_dir/stty.after; sleep 600"
}

# tmux_wait_for TEXT: waits (up to 15 s) until the screen shows TEXT.
tmux_wait_for() {
  local i
  for i in $(seq 150); do
    if tmux_screen | grep -qF -- "$1"; then
      return 0
    fi
    sleep 0.1
  done
  fail "the screen never showed \"$1\""
}

# tmux_wait_screen TEXT: waits (up to 15 s) until the whole screen is TEXT;
# a repaint in progress shows part of it first.
tmux_wait_screen() {
  local i
  for i in $(seq 150); do
    if [ "$(tmux_screen)" = "$1" ]; then
      return 0
    fi
    sleep 0.1
  done
  echo "--- expected ---"
  echo "$1"
  fail "the screen did not come back as it was"
}

# tmux_wait_exit: waits until the program has ended and the settings are read.
tmux_wait_exit() {
  local i
  for i in $(seq 150); do
    if [ -s "$tmux_dir/stty.after" ]; then
      return 0
    fi
    sleep 0.1
  done
  fail "the program did not end"
}

# tmux_check_sane: the line settings are as they were before the program.
tmux_check_sane() {
  if ! diff <(grep -v '^speed' "$tmux_dir/stty.before") <(grep -v '^speed' "$tmux_dir/stty.after"); then
    fail "the terminal's line settings were not restored"
  fi
  grep -qw icanon "$tmux_dir/stty.after" && grep -qw echo "$tmux_dir/stty.after" ||
    fail "the terminal is left without icanon/echo"
}

tmux_keys() {
  tmux -L "$tmux_socket" send-keys -t test "$@"
}

# tmux_expect_status WANT WHAT: the program ended with status WANT.
tmux_expect_status() {
  local got
  got=$(cat "$tmux_dir/status")
  [ "$got" = "$1" ] || fail "$2 ended with status $got, not $1"
}

# tmux_quit: Alt-Q ends the program with status 0 and a sane terminal.
tmux_quit() {
  tmux_keys M-q
  tmux_wait_exit
  tmux_expect_status 0 "Alt-Q"
  tmux_check_sane
}
