#!/usr/bin/env bash
# Sets up, builds and runs every test; prints ctest's summary.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/setup.sh"
"$top/scripts/build.sh" "$@"
cd "${VELMORA_BUILD_DIR:-$top/build}"
# A test that loses a loopback port race with a parallel one gets one more run.
ctest --output-on-failure -j"$(nproc)" --timeout 600 --repeat until-pass:2
