#!/usr/bin/env bash
# Writes the seed corpus fuzz/corpus/<target>/ from a small demo run, the
# shipped help file and the scripted sessions. Run it again after a change
# of the file formats: fuzz/make_corpus.sh path/to/quorin
set -euo pipefail
quorin=$(realpath "$1")
root=$(cd "$(dirname "$0")/.." && pwd)
corpus=$root/fuzz/corpus
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
sep=$'\n@@next@@\n'

"$quorin" demo "$tmp/bin" >/dev/null
"$quorin" demo --seed 7 --text-diversity "$tmp/txt" >/dev/null
rd=$tmp/bin/ovrana/rd gb=$tmp/bin/ovrana/gb
"$quorin" run-info --update 1 "$rd" >/dev/null
"$quorin" fragment --output frag.1 --start 20 --stop 22 "$rd" >/dev/null

rm -rf "$corpus"
mkdir -p "$corpus"/{break_line,later_lines,series_file,replay,run_summary,displays,genebank,opcode_map,divdata,divrange,help,script,phylogeny,module_file,key_decoder,tables}
head -n 60 "$rd/break.1" >"$corpus/break_line/events"
head -n 60 "$rd/frag.1" >"$corpus/break_line/fragment"
{ printf '\001'; sed -n 2,200p "$rd/break.1"; } >"$corpus/later_lines/labels"
# A label whose end is in the next block of 64 bytes.
printf '\001%56s\n1 d aaa\n%60s\n2 b 80 abc\n' '' '' >"$corpus/later_lines/label_across_blocks"
head -n 200 "$rd/break.1" | gzip -n >"$corpus/series_file/break.1.gz"
{ head -n 20 "$rd/break.1" | gzip -n; sed -n 21,40p "$rd/break.1" | gzip -n; } >"$corpus/series_file/two_members.gz"
{ head -n 400 "$rd/break.1"; printf '%s' "$sep"; head -n 200 "$rd/break.2"; } >"$corpus/replay/series"
head -n 400 "$rd/frag.1" >"$corpus/replay/fragment"
head -n 120 "$rd/run_info" >"$corpus/run_summary/run_info"
head -n 120 "$rd/run_info.g" >"$corpus/run_summary/run_info.g"
{ grep -A 60 'update = 0' "$rd/run_info"; printf '%s' "$sep"; head -n 300 "$rd/break.1"; } >"$corpus/displays/whole_run"
{ head -n 60 "$rd/run_info.g"; grep -A 60 'update = 0' "$rd/run_info.g"; printf '%s' "$sep"; head -n 300 "$rd/break.1"; } >"$corpus/displays/windows"
for f in "$gb"/*.gen; do
  cp "$f" "$corpus/genebank/"
done
cp "$gb/opcode.map" "$corpus/opcode_map/"
# The demo's parent links as GENOTYPE PARENT ORIGIN, and links to mend: a
# cycle, a name twice, an unsaved parent of two, a child older than its parent.
"$quorin" genotypes --format csv "$gb" | awk -F, 'NR > 1 { print $1, ($4 == "" ? "-" : $4), $7 }' \
  >"$corpus/phylogeny/demo"
printf '%s\n' '0045aab 0045aaa 20' '0045aaa 0045aac 10' '0045aac 0045aab 30' '0080aaa - 0' \
  '0045aad 0080aaa 5' '0045aad - 1' '0080aab 0080zzz 7' '0080aac 0080zzz 3' '0080aad 0080aab 1' \
  >"$corpus/phylogeny/mended"
{ cat "$rd/divdat.1"; printf '%s' "$sep"; cat "$rd/divdat.2"; } >"$corpus/divdata/binary"
{ head -n 40 "$tmp/txt/ovrana/rd/divdat.1"; printf "%s" "$sep"; head -n 40 "$tmp/txt/ovrana/rd/divdat.2"; } >"$corpus/divdata/text"
cp "$rd/divrange" "$corpus/divrange/"
cp "$root/data/quorin.hlp" "$corpus/help/"
for k in "$root"/tests/e2e/*.keys; do
  cp "$k" "$corpus/script/"
done
# The figure module's head, where its headers and build id note are.
head -c 4096 "$(dirname "$quorin")/quorin-plots.so" >"$corpus/module_file/head"
# Keys as terminals spell them: arrows, F-keys (CSI, SS3, the Linux
# console's), kitty and modifyOtherKeys Ctrl-Enter, Alt-Q, UTF-8, replies.
printf 'ab\r\n\t\177\033[A\033OP\033[[A\033[15~\033[1;5D' >"$corpus/key_decoder/keys"
printf '\033[13;5u\033[27;5;13~\033q\361\303\251\342\224\200' >"$corpus/key_decoder/modified"
printf '\033[?62;4c\033[?1u\033_Gi=31;OK\033\\\033[200~x\033' >"$corpus/key_decoder/replies"
# Tables as the commands write them, two runs' counts to merge, and quoting.
"$quorin" counts --every 10 --tag run=a "$rd" | head -n 40 >"$corpus/tables/counts.tsv"
{ "$quorin" counts --every 10 --format csv --tag run=a "$rd" | head -n 30; printf '%s' "$sep"
  "$quorin" counts --every 10 --format csv --tag run=b "$rd" | head -n 30; } >"$corpus/tables/two.csv"
printf '[\n{"run": "a", "n": 1},\n{"run": "a", "n": 2}\n]\n' >"$corpus/tables/records.json"
printf 'k,text\n1,"two\nlines"\n2,"say ""hi"""\n' >"$corpus/tables/quoted.csv"
