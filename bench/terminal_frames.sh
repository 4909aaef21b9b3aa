#!/usr/bin/env bash
# The bytes a Bars replay of the demo run sends to the terminal: quorin runs
# in a private tmux pane of 80x25 whose output is copied to a file
# (pipe-pane), the Bars form is run with F10, and the count is taken once
# the output has been still for two seconds (the replay ended and waits for
# Esc). Prints the bytes and the frames (image starts) for each method; for
# kitty the whole images and rows sent + the edits of an image in place (a
# forced --graphics kitty edits images, as tmux does not answer the question).
# Measure a Release build: a Debug build with sanitizers spends most of a
# frame's interval encoding it, so it sends more frames over a slower replay.
# usage: terminal_frames.sh QUORIN [METHODS] [QUORIN-OPTIONS...]
#   METHODS: a comma list of kitty, sixel, blocks (default kitty,sixel,blocks)
#   e.g. terminal_frames.sh build/src/quorin kitty --pace 0
set -euo pipefail
quorin=$(realpath "$1")
methods=${2:-kitty,sixel,blocks}
shift $(($# < 2 ? $# : 2))

work=$(mktemp -d "${TMPDIR:-/tmp}/quorin-bench-frames.XXXXXX")
socket="quorin-bench-$$"
trap 'tmux -L "$socket" kill-server 2>/dev/null; rm -rf "$work"' EXIT
cd "$work"
"$quorin" demo . >/dev/null
"$quorin" run-info ovrana/rd >/dev/null

size() { stat -c %s "$work/out" 2>/dev/null || echo 0; }
# How often a string is in the output (grep finding none is no failure).
occurrences() { { grep -aoF "$1" "$work/out" || true; } | wc -l; }

# Waits until the pane's output has not grown for two seconds (at most 120).
wait_still() {
  local last=-1 still=0 i now
  for ((i = 0; i < 1200 && still < 20; i++)); do
    sleep 0.1
    now=$(size)
    if [ "$now" = "$last" ]; then
      still=$((still + 1))
    else
      still=0
      last=$now
    fi
  done
}

IFS=, read -r -a list <<<"$methods"
for method in "${list[@]}"; do
  rm -f "$work/out"
  tmux -L "$socket" kill-server 2>/dev/null || true
  printf -v cmd '%q ' "$quorin" --graphics "$method" "$@"
  tmux -u -L "$socket" -f /dev/null new-session -d -s bench -x 80 -y 25 "cd $work && exec $cmd"
  sleep 0.5
  tmux -L "$socket" send-keys -t bench b
  sleep 0.5
  tmux -L "$socket" pipe-pane -t bench -o "cat > $work/out"
  start=$(date +%s%N)
  tmux -L "$socket" send-keys -t bench F10
  wait_still
  end=$(date +%s%N)
  bytes=$(size)
  case $method in
    kitty) frames="$(occurrences $'\e_Ga=T')+$(occurrences $'\e_Ga=f,r=1,')" ;;
    sixel) frames=$(occurrences $'\ePq') ;;
    # each half-block frame ends its cells with a reset, as the status line
    # begins with one
    *) frames=$(($(occurrences $'\e[0m') - $(occurrences $'\e[0m\e[2K'))) ;;
  esac
  seconds=$(echo "scale=1; ($end - $start) / 1000000000 - 2" | bc)
  printf '%-7s %12s bytes %6s frames  (%s s until still)\n' "$method" "$bytes" "$frames" "$seconds"
  tmux -L "$socket" send-keys -t bench Escape Escape M-q
  sleep 0.3
done
