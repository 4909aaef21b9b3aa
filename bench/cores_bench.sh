#!/usr/bin/env bash
# The replay against the read limit on all the CPUs, on two and on one
# (taskset), each figure paired in the same session: run-info against
# "wc -l" over the same break files, the gzip-compressed run against the
# plain one (on one CPU too), bars --gif and --animate against run-info,
# and the other replays of a run against run-info (counts --genotypes, plot
# abundance, plot muller, report) or against counts --genotypes (phylogeny
# --metrics), the baselines their figures are stated against; the peak memory of run-info at SMALL
# and at LARGE events; a run of LONG events, plain and compressed, against
# the EVENTS run: time per event and peak memory; the EVENTS run's files
# joined into one large file, plain and compressed, against the run of many
# files, on all the CPUs and on one, and the peak memory of each; and
# whether the plain, the compressed and the one-file runs summarise byte for
# byte alike (and alike with
# BASELINE, another quorin binary, when given: run_info, run_info.g and
# counts --genotypes, of the EVENTS and the LONG runs). Each ratio is the
# median of ROUNDS pairs run in turn, so that a drift in the machine's load
# touches both. The LONG runs are written once into the bench cache
# (QUORIN_BENCH_CACHE, by default ~/.cache/quorin-bench) and kept there.
# Prints the figures with the core count and the load; judges nothing.
# usage: bench/cores_bench.sh QUORIN [BASELINE]
#   EVENTS (20000000), SMALL (5000000), LARGE (50000000), LONG (200000000),
#   ROUNDS (5)
set -euo pipefail
source "$(dirname "$0")/lib.sh"
quorin=$(realpath "$1")
baseline=${2:+$(realpath "$2")}
events=${EVENTS:-20000000}
small=${SMALL:-5000000}
large=${LARGE:-50000000}
long=${LONG:-200000000}
rounds=${ROUNDS:-5}
cache=${QUORIN_BENCH_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/quorin-bench}

bench_scratch cores
"$quorin" demo "$work/plain" --events "$events" >/dev/null
"$quorin" demo "$work/packed" --events "$events" --compress >/dev/null
plain=$work/plain/ovrana/rd packed=$work/packed/ovrana/rd

# ratio PIN A... -- B...: the median of A/B over ROUNDS pairs, under taskset PIN.
ratio() {
  local pin=$1
  shift
  local a=() b=() seen=0
  for arg in "$@"; do
    if [ "$arg" = -- ]; then seen=1; elif [ $seen = 0 ]; then a+=("$arg"); else b+=("$arg"); fi
  done
  bench_wall taskset -c "$pin" "${a[@]}" >/dev/null  # warm-up: page cache, first allocations
  for ((i = 0; i < rounds; i++)); do
    local ta tb
    ta=$(bench_wall taskset -c "$pin" "${a[@]}")
    tb=$(bench_wall taskset -c "$pin" "${b[@]}")
    echo "$ta / $tb" | bc -l
  done | bench_median | xargs printf "%.2f"
}

all=0-$(($(nproc) - 1))
"$quorin" run-info "$plain" >/dev/null  # the summaries the displays read
gb=$work/plain/ovrana/gb
plots=no  # plot needs the figure module, which a build may lack
"$quorin" plot abundance --output "$work/a.png" "$plain" >/dev/null 2>&1 && plots=yes

echo "machine: $(nproc) CPUs; load at start: $(cut -d' ' -f1-3 /proc/loadavg)"
echo "series: $events events, $(ls "$plain" | grep -c '^break\.') break files, $(du -sm "$plain" | cut -f1) MB plain, $(du -sm "$packed" | cut -f1) MB compressed"
for pin in "$all" 0,1 0; do
  cpus=$(taskset -c "$pin" nproc)
  r_wc=$(ratio "$pin" "$quorin" run-info "$plain" -- sh -c "wc -l $plain/break.* >/dev/null")
  r_gz=$(ratio "$pin" "$quorin" run-info "$packed" -- "$quorin" run-info "$plain")
  line="$cpus CPUs: run-info / wc -l $r_wc; compressed / plain $r_gz"
  if [ "$pin" != 0 ]; then
    r_gif=$(ratio "$pin" "$quorin" bars --gif "$work/b.gif" "$plain" -- "$quorin" run-info "$plain")
    r_anim=$(ratio "$pin" "$quorin" bars --animate "$work/a.gif" --gif "$work/b.gif" "$plain" \
      -- "$quorin" run-info "$plain")
    line="$line; bars --gif / run-info $r_gif; bars --animate / run-info $r_anim"
  fi
  echo "$line"
  r_counts=$(ratio "$pin" "$quorin" counts --genotypes --output "$work/c.tsv" "$plain" \
    -- "$quorin" run-info "$plain")
  r_metrics=$(ratio "$pin" "$quorin" phylogeny --run "$plain" --metrics --output "$work/m.tsv" \
    "$gb" -- "$quorin" counts --genotypes --output "$work/c.tsv" "$plain")
  line="  counts --genotypes / run-info $r_counts; phylogeny --metrics / counts --genotypes $r_metrics"
  if [ "$plots" = yes ]; then
    r_plot=$(ratio "$pin" "$quorin" plot abundance --genotypes --output "$work/a.png" "$plain" \
      -- "$quorin" run-info "$plain")
    r_muller=$(ratio "$pin" "$quorin" plot muller --genebank "$gb" --output "$work/m.png" "$plain" \
      -- "$quorin" run-info "$plain")
    r_report=$(ratio "$pin" "$quorin" report --genebank "$gb" --output "$work/r.html" "$plain" \
      -- "$quorin" run-info "$plain")
    line="$line; plot abundance --genotypes / run-info $r_plot; plot muller / run-info $r_muller"
    line="$line; report --genebank / run-info $r_report"
  fi
  echo "$line"
done
echo "load at end: $(cut -d' ' -f1-3 /proc/loadavg)"

# Peak memory: the largest of five runs, all CPUs. The peak varies by a
# megabyte or more from run to run with how full the ring of decoded events
# and the queue of files happen to be at its moment.
peak_mb() {
  local most=0 m
  for _ in 1 2 3 4 5; do
    /usr/bin/time -o "$work/time" -f %M "$quorin" run-info "$1" >/dev/null 2>&1
    m=$(cat "$work/time")
    [ "$m" -gt "$most" ] && most=$m
  done
  echo "scale=1; $most / 1024" | bc
}
"$quorin" demo "$work/small" --events "$small" >/dev/null
small_mb=$(peak_mb "$work/small/ovrana/rd")
rm -rf "$work/small"
"$quorin" demo "$work/large" --events "$large" >/dev/null
large_mb=$(peak_mb "$work/large/ovrana/rd")
rm -rf "$work/large"
echo "peak memory of run-info: $small_mb MB at $small events, $large_mb MB at $large events"

# Runs of any length: the LONG runs against the EVENTS ones on all CPUs,
# time per event (the median of ROUNDS pairs) and peak memory.
cached_run() {  # cached_run NAME DEMO-OPTIONS...: the run directory in the cache
  local dir=$cache/$1
  shift
  if [ ! -e "$dir/.complete" ]; then
    rm -rf "$dir"
    mkdir -p "$cache"
    "$quorin" demo "$dir" --events "$long" "$@" >/dev/null
    touch "$dir/.complete"
  fi
  echo "$dir/ovrana/rd"
}
long_plain=$(cached_run "events-$long")
long_packed=$(cached_run "events-$long-gz" --compress)
for kind in plain packed; do
  if [ $kind = plain ]; then short=$plain lng=$long_plain; else short=$packed lng=$long_packed; fi
  r=$(ratio "$all" "$quorin" run-info "$lng" -- "$quorin" run-info "$short")
  per_event=$(echo "$r * $events / $long" | bc -l | xargs printf "%.2f")
  echo "$kind run of $long events: time per event $per_event of the $events-event run's;" \
    "peak memory $(peak_mb "$lng") MB against $(peak_mb "$short") MB"
done

# One large file: the run's break files joined in their order, more than
# the 4 MiB the replay reads whole, so read in pieces.
big=$work/big packed_big=$work/packed-big
mkdir "$big" "$packed_big"
ls "$plain" | grep '^break\.[0-9]*$' | sort -t. -k2 -n | sed "s|^|$plain/|" | xargs cat >"$big/break.1"
gzip -c "$big/break.1" >"$packed_big/break.1.gz"
for pin in "$all" 0; do
  r_big=$(ratio "$pin" "$quorin" run-info "$big" -- "$quorin" run-info "$plain")
  r_packed=$(ratio "$pin" "$quorin" run-info "$packed_big" -- "$quorin" run-info "$packed")
  echo "$(taskset -c "$pin" nproc) CPUs: one large file / many files: plain $r_big; compressed $r_packed"
done
echo "peak memory, one large file: plain $(peak_mb "$big") MB, compressed $(peak_mb "$packed_big") MB;" \
  "many files: plain $(peak_mb "$plain") MB, compressed $(peak_mb "$packed") MB"

# The summaries of the plain run, of the compressed and one-file ones, and
# of BASELINE.
mkdir "$work/ref"
cp "$plain"/run_info "$plain"/run_info.g "$work/ref/"
for kind in compressed one-file compressed-one-file; do
  case $kind in
    compressed) run=$packed ;;
    one-file) run=$big ;;
    *) run=$packed_big ;;
  esac
  "$quorin" run-info "$run" >/dev/null
  same=yes
  cmp -s "$work/ref/run_info" "$run/run_info" && cmp -s "$work/ref/run_info.g" "$run/run_info.g" || same=no
  echo "$kind run summarised as the plain one: $same"
done
if [ -n "$baseline" ]; then
  # Both binaries on each run: run_info, run_info.g and counts --genotypes.
  for run in "$plain" "$long_plain"; do
    same=yes
    for who in new old; do
      q=$quorin
      [ $who = old ] && q=$baseline
      "$q" run-info "$run" >/dev/null
      cp "$run/run_info" "$work/run_info.$who"
      cp "$run/run_info.g" "$work/run_info.g.$who"
      "$q" counts --genotypes --output "$work/counts.$who" "$run"
    done
    for f in run_info run_info.g counts; do
      cmp -s "$work/$f.new" "$work/$f.old" || same=no
    done
    echo "$run: summaries and counts as BASELINE writes them: $same"
  done
fi
