#!/usr/bin/env bash
# Runs one fuzz target for CTest.
#   run_target.sh fuzz TARGET CORPUS WORK: fuzz from the seed corpus for
#     QUORIN_FUZZ_SECONDS (default 60; 0 runs the seed corpus once); new
#     inputs go to WORK/corpus, never into the source tree, and a finding
#     to WORK/findings, failing the test.
#   run_target.sh regressions TARGET DIR WORK: every input of DIR once.
set -euo pipefail
mode=$1 target=$2 inputs=$3 work=$4
mkdir -p "$work/corpus" "$work/findings"
# A hang is a finding too: no input of these readers takes seconds.
common=(-timeout=10 -rss_limit_mb=2048 "-artifact_prefix=$work/findings/")
case "$mode" in
  fuzz)
    if [ "${QUORIN_FUZZ_SECONDS:-60}" = 0 ]; then
      exec "$target" "${common[@]}" -runs=0 "$inputs"
    fi
    exec "$target" "${common[@]}" -max_total_time="${QUORIN_FUZZ_SECONDS:-60}" \
      -max_len=65536 -print_final_stats=1 "$work/corpus" "$inputs"
    ;;
  regressions)
    exec "$target" "${common[@]}" -runs=0 "$inputs"
    ;;
esac
echo "run_target.sh: unknown mode $mode" >&2
exit 2
