#!/usr/bin/env bash
# Configures and builds into build/ (or $VELMORA_BUILD_DIR): everything, or only the
# target named by `--target NAME` (with what it needs). Other arguments go to cmake.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${VELMORA_BUILD_DIR:-$top/build}
target=()
configure=()
while [ $# -gt 0 ]; do
  case $1 in
    --target) target=(--target "$2"); shift 2 ;;
    *) configure+=("$1"); shift ;;
  esac
done
cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo "${configure[@]}" >/dev/null
log=$(mktemp)
trap 'rm -f "$log"' EXIT
# Paths as seen from the checkout (ccache's base folder makes the compiler print them
# relative to the build folder).
tidy_paths() { sed -E 's#^(\.\./)+##; s#^'"$top"'/##'; }
if ! cmake --build "$build" "${target[@]}" -j"${VELMORA_JOBS:-$(nproc)}" -- --no-print-directory >"$log" 2>&1; then
  tidy_paths <"$log"
  exit 1
fi
# Only what is worth reading: each warning or error with its file and line, the
# function it is in, and the source line it points at.
grep -E -B1 -A2 '^[^ ].*:[0-9]+:[0-9]+: (warning|error):' "$log" | grep -v '^\[ *[0-9]*%\]' | tidy_paths || true
