#!/usr/bin/env bash
# Runs one scripted session: quorin --script NAME.keys in a fresh temporary
# working directory (set up first as SETUP says), compares
# stdout byte for byte with NAME.out and the exit status with the expected
# one, then runs NAME.check (if any) in that directory. With
# QUORIN_UPDATE_GOLDEN=1 it writes NAME.out from this run instead.
# usage: run_session.sh QUORIN DIR NAME STATUS SCREEN SETUP [QUORIN ARGS...]
#   SETUP: none; demo ("quorin demo ."); summaries (demo, then run-info on it
#   and the fixture displays_nogeno as ./nogeno, from $QUORIN_FIXTURES);
#   elsewhere (the demo in ./run, not where quorin starts; NAME.check then
#   runs in ./run, so it finds the files a session wrote into the run)
set -uo pipefail
quorin=$1 dir=$2 name=$3 status=$4 screen=$5 setup=$6
shift 6

work=$(mktemp -d "${TMPDIR:-/tmp}/quorin-e2e-$name.XXXXXX")
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1

if [ "$setup" = demo ] || [ "$setup" = summaries ]; then
  "$quorin" demo . >/dev/null || { echo "e2e $name: quorin demo . failed"; exit 1; }
fi
if [ "$setup" = elsewhere ]; then
  "$quorin" demo run >/dev/null || { echo "e2e $name: quorin demo run failed"; exit 1; }
fi
if [ "$setup" = summaries ]; then
  "$quorin" run-info ovrana/rd >/dev/null || { echo "e2e $name: quorin run-info failed"; exit 1; }
  cp -r "$QUORIN_FIXTURES/displays_nogeno" nogeno
fi

args=(--script "$dir/$name.keys")
if [ -n "$screen" ]; then
  args+=(--screen "$screen")
fi
args+=("$@")
"$quorin" "${args[@]}" >"$work/.stdout" 2>"$work/.stderr"
rc=$?

failed=0
if [ "$rc" != "$status" ]; then
  echo "e2e $name: exit status $rc, expected $status"
  cat "$work/.stderr"
  failed=1
fi

if [ "${QUORIN_UPDATE_GOLDEN:-0}" = 1 ]; then
  cp "$work/.stdout" "$dir/$name.out"
  echo "e2e $name: wrote $dir/$name.out"
elif ! cmp -s "$work/.stdout" "$dir/$name.out"; then
  echo "e2e $name: screens differ from $name.out (- expected, + this run):"
  diff -u "$dir/$name.out" "$work/.stdout" | head -200
  failed=1
fi

if [ -f "$dir/$name.check" ]; then
  if [ "$setup" = elsewhere ]; then
    cd run || exit 1
  fi
  if ! bash "$dir/$name.check"; then
    echo "e2e $name: $name.check failed"
    failed=1
  fi
fi
exit $failed
