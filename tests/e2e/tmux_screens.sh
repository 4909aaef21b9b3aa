#!/usr/bin/env bash
# What quorin says in a real terminal (tmux) besides its 80x25 screens: the
# status line below them (an 80x26 terminal) names a missing run summary's
# remedy and what Run Info and Fragment wrote; a display says it is paused,
# the key that resumes does nothing else, g says what it wrote. And three
# screens as they should be: Fragment's refusal of a file of its own series
# whole in the error window; in half blocks (80x25) all 24 Bars labels on
# the rows of their bars, in the order of the batch command's table of the
# same chart; Trace's time value alone after "T =".
source "$(dirname "$0")/tmux_lib.sh"
quorin=$tmux_program
tmux_in_work_dir
"$quorin" demo . >/dev/null || fail "quorin demo failed"

last_line() {
  tmux_screen | tail -n 1
}
wait_last_line() {
  local i
  for i in $(seq 150); do
    [ "$(last_line)" = "$1" ] && return 0
    sleep 0.1
  done
  fail "the last line is \"$(last_line)\", not \"$1\""
}
# 250000 as 250,000.
grouped() {
  echo "$1" | sed -E ':a; s/([0-9])([0-9]{3})($|,)/\1,\2\3/; ta'
}
# Keys one at a time: Esc and a key after it at once would be Alt and the key.
keys() {
  local k
  for k in "$@"; do
    tmux_keys "$k"
    sleep 0.2
  done
}

tmux_rows=26
tmux_start "$quorin" --graphics blocks
tmux_wait_for "│ Quit"

# Bars with no summary: the error window as always, the remedy below it
keys b
tmux_wait_for "Ctrl-Enter to run"
keys F10
tmux_wait_for "run_info file not found"
wait_last_line "run_info file not found: make it with Prepare > Run Info"
keys Space Escape
tmux_wait_for "│ Quit"

# Run Info says what it wrote; the whole-run block is the last of run_info.g
keys P P Enter R
tmux_wait_for "Ctrl-Enter to run"
keys F10
genotypes=$(grep '^num_sp' ovrana/rd/run_info.g 2>/dev/null | tail -n 1 | awk '{print $3}')
for i in $(seq 150); do
  genotypes=$(grep '^num_sp' ovrana/rd/run_info.g 2>/dev/null | tail -n 1 | awk '{print $3}')
  [ -n "$genotypes" ] && break
  sleep 0.1
done
[ -n "$genotypes" ] || fail "Run Info wrote no run_info.g"
wait_last_line "wrote run_info and run_info.g: 250,000 events, $(grouped "$genotypes") genotypes"
keys Escape
tmux_wait_for "│ Quit"

# Fragment refuses an output file of its own series, in words that fit
keys P P Enter F
tmux_wait_for "output file ="
keys Down Down
for i in $(seq 12); do keys BSpace; done
keys b r e a k . 1 Enter
tmux_wait_for "press any key"
tmux_screen | grep -qF "│ output file is a file of the input series │" ||
  fail "the refusal is not shown whole"
keys Space
for i in $(seq 12); do keys BSpace; done
keys f r a g . r u n F10
for i in $(seq 150); do [ -s ovrana/rd/frag.run ] && [ "$(last_line)" != "" ] && break; sleep 0.1; done
wait_last_line "wrote frag.run: $(grouped "$(wc -l < ovrana/rd/frag.run)") events"
keys Escape
tmux_wait_for "│ Quit"

# a display: paused, the resuming key (g) saves nothing; g then saves
keys b
tmux_wait_for "Ctrl-Enter to run"
keys F10
tmux_wait_for "pace 20 s (+ - 0 p)"
keys p
wait_last_line "paused (any key resumes)"
keys g
wait_last_line "pace 20 s (+ - 0 p)"
[ -e image.gif ] && fail "the key that ended the pause saved the screen"
keys g
wait_last_line "wrote image.gif; pace 20 s (+ - 0 p)"
[ -s image.gif ] || fail "g wrote no image.gif"
keys 0
tmux_wait_for "replay ended"
keys Escape
tmux_wait_for "Ctrl-Enter to run"
keys Escape
tmux_wait_for "│ Quit"
tmux_quit

# The batch command names the command that makes the summary
mkdir -p bare && cp ovrana/rd/break.1 bare/
out=$("$quorin" bars --gif x.gif bare 2>&1)
[ "$out" = "quorin bars: run_info file not found: run \`quorin run-info bare\` first" ] ||
  fail "bars without a summary said: $out"

# Half blocks at 80x25: the 24 bars of the last chart, as the batch command
# lists them, each label on a row its bar covers (18 pixels a bar from y 40,
# 14 high; 480 pixels over 24 rows)
"$quorin" bars --gif last.gif --data last.tsv ovrana/rd || fail "quorin bars failed"
# (the rows of the last refresh; the class is the column of size and label,
# as 0080aaa)
mapfile -t labels < <(awk -F'\t' 'NR == 1 { for (k = 1; k <= NF; k++) if ($k == "refresh") r = k; next }
  { for (k = 1; k <= NF; k++) if ($k ~ /^[0-9][0-9][0-9][0-9][a-z][a-z][a-z]$/) c[NR] = $k
    t[NR] = $r; last = $r }
  END { for (i = 2; i <= NR; i++) if (t[i] == last) print c[i] }' last.tsv |
  sed -E 's/^0*//')
[ "${#labels[@]}" = 24 ] || fail "the chart has ${#labels[@]} bars, not 24"
tmux_rows=25
tmux_start "$quorin" --graphics blocks --pace 0
tmux_wait_for "│ Quit"
keys b
tmux_wait_for "Ctrl-Enter to run"
keys F10
tmux_wait_for "replay ended"
screen=$(tmux_screen)
for i in "${!labels[@]}"; do
  top=$((18 * i + 40)) bottom=$((18 * i + 53))
  row=$(echo "$screen" | grep -nE "(^|[^0-9a-z])${labels[$i]}([^0-9a-z]|$)" | head -n 1 | cut -d: -f1)
  [ -n "$row" ] || fail "label ${labels[$i]} is not on the screen"
  row=$((row - 1))
  [ "$row" -ge $((top / 20)) ] && [ "$row" -le $((bottom / 20)) ] ||
    fail "label ${labels[$i]} of bar $i is on row $row, not on its bar's rows $((top / 20))-$((bottom / 20))"
done
keys Escape
tmux_wait_for "Ctrl-Enter to run"
keys Escape
tmux_wait_for "│ Quit"

# Trace: "T =" and one number after it, the time
keys t Enter
tmux_wait_for "Ctrl-Enter to run"
keys F10
tmux_wait_for "replay ended"
time_label=$(tmux_screen | head -n 1 | sed -E 's/Xp\(.*//')
numbers=$(echo "$time_label" | grep -oE '[0-9]+' | wc -l)
[ "$numbers" = 1 ] || fail "the time label reads \"$time_label\""
keys Escape
tmux_wait_for "Ctrl-Enter to run"
keys Escape
tmux_wait_for "│ Quit"
tmux_quit
echo "PASS"
