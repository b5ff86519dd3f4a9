#!/usr/bin/env bash
# Configures and builds into build/ (or $VELMORA_BUILD_DIR). Extra arguments go to cmake.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${VELMORA_BUILD_DIR:-$top/build}
cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
log=$(mktemp)
trap 'rm -f "$log"' EXIT
if ! cmake --build "$build" -j"${VELMORA_JOBS:-$(nproc)}" -- --no-print-directory >"$log" 2>&1; then
  cat "$log"
  exit 1
fi
# Only what is worth reading: warnings and errors.
grep -E 'warning:|error:' "$log" || true
