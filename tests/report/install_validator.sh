#!/usr/bin/env bash
# Installs the pinned html-validate of package-lock.json into BUILD_DIR/npm
# with npm ci, from the npm registry; again only when the lock changed.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)/validator
into=$1/npm
if [ -x "$into/node_modules/.bin/html-validate" ] && cmp -s "$here/package-lock.json" "$into/package-lock.json"; then
  echo "html-validate already installed in $into"
  exit 0
fi
mkdir -p "$into"
cp "$here/package.json" "$here/package-lock.json" "$into/"
cd "$into"
npm ci --no-audit --no-fund --ignore-scripts
