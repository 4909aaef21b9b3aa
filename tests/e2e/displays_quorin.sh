#!/usr/bin/env bash
# Stands in for quorin in the sessions of the displays: "quorin demo ." also
# writes the demo run's summaries (run_info, run_info.g) and copies the
# displays' fixtures into the working directory, so that a session starts
# where the Bars and Trace forms have something to load. Anything else goes
# to the real program ($QUORIN_REAL) unchanged.
set -euo pipefail
if [ "${1:-}" = demo ]; then
  "$QUORIN_REAL" "$@"
  "$QUORIN_REAL" run-info ovrana/rd >/dev/null
  cp -r "$QUORIN_FIXTURES/displays_nogeno" nogeno
  exit 0
fi
exec "$QUORIN_REAL" "$@"
