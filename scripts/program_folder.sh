# shellcheck shell=bash
# Sourced by scripts/run.sh and scripts/demo.sh (with $top set to the checkout): the
# player built, and its program folder made.

# Sets up the machine and builds the player alone: the tests and benchmarks are built
# by scripts/test.sh.
build_player() {
  "$top/scripts/setup.sh"
  "$top/scripts/build.sh" --target velmora
}

# Makes the program folder $1. MP3 recording is offered when the LAME library lies in it.
make_program_folder() {
  mkdir -p "$1"
  local lame=(/usr/lib/*/libmp3lame.so.0)
  if [ -e "${lame[0]}" ] && [ ! -e "$1/libmp3lame.so.0" ]; then cp "${lame[0]}" "$1/libmp3lame.so.0"; fi
}

# The file the player is to open ($1), made absolute when it names one here, since the
# scripts change to the program folder before they start the player; anything else
# (an option, nothing) unchanged.
player_file_argument() {
  if [ -e "$1" ] && [[ $1 != /* ]]; then printf '%s\n' "$PWD/$1"; else printf '%s\n' "$1"; fi
}

# shellcheck disable=SC2034  # used by the scripts that source this file
player=${VELMORA_BUILD_DIR:-$top/build}/velmora
