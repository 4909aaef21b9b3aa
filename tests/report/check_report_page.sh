#!/usr/bin/env bash
# The report of the demo run in a browser and through the HTML validator:
#   check_report_page.sh QUORIN BUILD_DIR browser|validate
# browser: headless Chromium opens the page with the network off
# (browser_check.py) and keeps its screenshot as report-page.png in
# BUILD_DIR/tests/report; validate: html-validate (installed into
# BUILD_DIR/npm by the report.validator_install test) passes the page and
# the one of a run without its genebank with no error. The page must stay
# under 2 MB.
set -euo pipefail
quorin=$1
build=$2
what=$3
here=$(cd "$(dirname "$0")" && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

"$quorin" demo --quiet "$scratch/demo" >/dev/null
run="$scratch/demo/ovrana/rd"
gb="$scratch/demo/ovrana/gb"
"$quorin" report --quiet --genebank "$gb" --output "$scratch/report.html" "$run"
"$quorin" report --quiet --output "$scratch/no-genebank.html" "$run"
size=$(stat -c %s "$scratch/report.html")
if [ "$size" -ge 2000000 ]; then
  echo "FAIL: the demo run's report is $size bytes, not under 2 MB"
  exit 1
fi

case "$what" in
  browser)
    chromium=$(command -v chromium || true)
    if [ -z "$chromium" ]; then
      echo "FAIL: no chromium on PATH (scripts/setup installs it)"
      exit 1
    fi
    mkdir -p "$build/tests/report"
    /usr/bin/python3 "$here/browser_check.py" "$chromium" "$scratch/report.html" \
      "$build/tests/report/report-page.png"
    ;;
  validate)
    validator="$build/npm/node_modules/.bin/html-validate"
    "$validator" --config "$here/htmlvalidate.json" "$scratch/report.html" \
      "$scratch/no-genebank.html"
    echo "2 passed, 0 failed"
    ;;
esac
