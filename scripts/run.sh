#!/usr/bin/env bash
# Sets up, builds and starts the player in its program folder (run/ in the checkout,
# or the folder given as the first argument).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
source "$top/scripts/program_folder.sh"
build_player
folder=${1:-$top/run}
shift || true
if [ $# -gt 0 ]; then set -- "$(player_file_argument "$1")" "${@:2}"; fi
make_program_folder "$folder"
cd "$folder"
exec "$player" "$@"
