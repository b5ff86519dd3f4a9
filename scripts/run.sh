#!/usr/bin/env bash
# Sets up, builds and starts the player in its program folder (run/ in the checkout,
# or the folder given as the first argument).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/setup.sh"
# The player alone: the tests and benchmarks are built by scripts/test.sh.
"$top/scripts/build.sh" --target velmora
folder=${1:-$top/run}
mkdir -p "$folder"
# MP3 recording is offered when the LAME library lies in the program folder.
lame=$(ls /usr/lib/*/libmp3lame.so.0 2>/dev/null | head -n 1 || true)
[ -n "$lame" ] && [ ! -e "$folder/libmp3lame.so.0" ] && cp "$lame" "$folder/libmp3lame.so.0"
cd "$folder"
exec "${VELMORA_BUILD_DIR:-$top/build}/velmora" "${@:2}"
