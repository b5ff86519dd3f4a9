#!/usr/bin/env bash
# Installs every Debian package needed to build, run and test the player.
# Quiet and quick when everything is already there.
set -euo pipefail

PACKAGES=(
  # build
  cmake ninja-build g++ make pkgconf qt6-base-dev libgstreamer1.0-dev libgstreamer-plugins-base1.0-dev
  libcurl4-openssl-dev libminizip-dev zlib1g-dev libvorbis-dev libogg-dev libpng-dev libjpeg-dev
  libsecret-1-dev libxcb1-dev libx11-xcb-dev libxkbcommon-x11-dev libxcb-xkb-dev libxcb-xtest0-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  # run
  gstreamer1.0-plugins-base gstreamer1.0-plugins-good gstreamer1.0-plugins-bad gstreamer1.0-alsa
  glib-networking libmp3lame0 xdg-utils fonts-dejavu-core fonts-nanum libqt6svg6 qt6-qpa-plugins
  # test: python3 for the tests' CMake and servers, locales for the de_DE locale that
  # the German-locale test builds with localedef
  python3 locales gstreamer1.0-tools icecast2 ezstream tinyproxy xvfb xdotool vorbis-tools sox lame ffmpeg espeak-ng strace
  librsvg2-bin gnome-keyring dbus
  # the system calls of the real program in order (the durable-write tests)
  strace
  # setxkbmap (two layout groups), and a small window manager for the main window's state
  x11-xkb-utils jwm
  # the format and static checks of CI (scripts/check_format.sh, scripts/tidy.sh)
  clang-format clang-tidy
  # fuzzing (scripts/fuzz.sh): clang with libFuzzer and the sanitizer runtimes
  clang libclang-rt-dev
  # benchmarks: mpv plays beside velmora in bench/playback as a yardstick, every player
  # into a PulseAudio daemon of its own (pactl and parec check its sink got samples); busybox's
  # httpd is the fast station server of bench/update
  mpv pulseaudio pulseaudio-utils busybox
)

# One query for the whole list: a package dpkg does not know is simply not printed.
declare -A installed=()
while read -r name; do installed[$name]=1; done < <(
  dpkg-query -W -f='${Package} ${Status}\n' "${PACKAGES[@]}" 2>/dev/null | awk '/ ok installed$/ { print $1 }' || true)
missing=()
for p in "${PACKAGES[@]}"; do
  [ -n "${installed[$p]:-}" ] || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
# icecast2 asks debconf questions on install; keep its defaults.
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
