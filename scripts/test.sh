#!/usr/bin/env bash
# Sets up, builds and runs every test; prints ctest's summary.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/setup.sh"
"$top/scripts/build.sh" "$@"
cd "${VELMORA_BUILD_DIR:-$top/build}"
# Every test runs once: servers take their ports race-free (tests/support), so a
# failure is a fault to look at, not bad luck to run again.
ctest --output-on-failure -j"$(nproc)" --timeout 600
