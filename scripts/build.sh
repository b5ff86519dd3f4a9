#!/usr/bin/env bash
# Configures and builds into build/ (or $VELMORA_BUILD_DIR): everything, or only the
# target named by `--target NAME` (with what it needs). Other arguments go to cmake.
# Builds with Ninja, whose build with nothing to do takes a fraction of a second.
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
cache=$build/CMakeCache.txt
# CMake cannot change a folder's generator in place: a folder made with another one is
# configured anew, keeping the project's options it was configured with.
if [ -f "$cache" ] && ! grep -qx 'CMAKE_GENERATOR:INTERNAL=Ninja' "$cache"; then
  echo "build.sh: $build moves to the Ninja generator (one full build)" >&2
  mapfile -t kept < <(grep -E '^(VELMORA_[A-Z_]+|CMAKE_BUILD_TYPE):' "$cache" | sed -E 's/^([^:]+):[^=]*=/-D\1=/')
  configure=("${kept[@]}" "${configure[@]}")
  rm -rf "$cache" "$build/CMakeFiles"
fi
# A configured folder reconfigures itself when a CMake file changes: run CMake here only
# for a new folder or new options.
if [ ! -f "$build/build.ninja" ] || [ ${#configure[@]} -gt 0 ]; then
  cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${configure[@]}" >/dev/null
fi
log=$(mktemp)
trap 'rm -f "$log"' EXIT
# Paths as seen from the checkout (ccache's base folder makes the compiler print them
# relative to the build folder).
tidy_paths() { sed -E 's#^(\.\./)+##; s#^'"$top"'/##'; }
if ! cmake --build "$build" "${target[@]}" -j"${VELMORA_JOBS:-$(nproc)}" >"$log" 2>&1; then
  tidy_paths <"$log"
  exit 1
fi
# Only what is worth reading: each warning or error with its file and line, the
# function it is in, and the source line it points at.
grep -E -B1 -A2 '^[^ ].*:[0-9]+:[0-9]+: (warning|error):' "$log" | grep -v '^\[ *[0-9]*/*[0-9]*%*\]' | tidy_paths || true
