#!/usr/bin/env bash
# A demonstration without internet: a local icecast2 with two live demo mounts (tones
# with spoken announcements), a local station server offering three stations for them,
# and the player in a fresh program folder whose vlm.ini points at that server, so the
# first-run download fills the library. Double-click a station to play it. Everything
# runs on 127.0.0.1 and ends with the player.
#
#   scripts/demo.sh            # a fresh program folder under /tmp, removed at the end
#   scripts/demo.sh ~/demo     # or this folder (it must not hold a stations/ folder)
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
source "$top/scripts/program_folder.sh"
build_player

work=$(mktemp -d /tmp/velmora-demo.XXXXXX)
pids=()
player_pid=
# The servers end with the player, and the temporary folder goes with them (a program
# folder given as the argument stays), also after Ctrl-C or a signal to this script
# alone, which ends the player first.
stop_servers() {
  if [ -n "$player_pid" ]; then
    kill -TERM "$player_pid" 2>/dev/null || true
    wait "$player_pid" 2>/dev/null || true
  fi
  for pid in "${pids[@]}"; do kill -- "-$pid" 2>/dev/null || true; done
  wait "${pids[@]}" 2>/dev/null || true
  rm -rf "$work"
}
trap stop_servers EXIT
trap 'exit 130' INT TERM HUP
chmod 755 "$work"  # icecast2 drops root to its own user, which must reach its folder
folder=${1:-$work/program}
[ -e "$folder/stations" ] && { echo "demo.sh: $folder already has a library" >&2; exit 1; }
make_program_folder "$folder"
python=/usr/bin/python3
[ -x "$python" ] || python=python3

free_port() {
  "$python" -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'
}

# The streams: MP3 and Ogg mounts that say "Velmora demo, tone N" before each tone.
icecast_port=$(free_port)
setsid bash "$top/tools/servers/icecast.sh" "$icecast_port" "$work/icecast" 8 "Velmora demo" \
  >"$work/icecast.log" 2>&1 &
pids+=($!)
for _ in $(seq 1 300); do [ -e "$work/icecast/ready" ] && break; sleep 0.1; done
[ -e "$work/icecast/ready" ] || { echo "demo.sh: icecast did not start (see $work/icecast.log)" >&2; exit 1; }

# The station server's files: three station files and the list archive naming them.
"$python" - "$work/server" "http://127.0.0.1:$icecast_port" <<'PY'
import os, sys, zipfile
root, streams = sys.argv[1], sys.argv[2]
stations = {
    "demo_tones_mp3": ("Demo Tones (MP3)", 1, [streams + "/tone.mp3"]),
    "demo_tones_ogg": ("Demo Tones (Ogg Vorbis)", 2, [streams + "/tone.ogg"]),
    "demo_both": ("Demo Both Mounts", 3, [streams + "/tone.ogg", streams + "/tone.mp3"]),
}
os.makedirs(os.path.join(root, "stations"), exist_ok=True)
lines = []
for stem, (name, genre, urls) in stations.items():
    path = os.path.join(root, "stations", stem + ".vlm")
    text = "\r\n".join([name, "http://127.0.0.1/", str(genre), str(len(urls))] + urls)
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as z:
        z.writestr("station_id.txt", text.encode("latin-1"))
    lines.append("%s=%d" % (stem, os.path.getsize(path)))
with zipfile.ZipFile(os.path.join(root, "vlm_stations.zip"), "w", zipfile.ZIP_DEFLATED) as z:
    z.writestr("vlm_stations.txt", "\n".join(lines))
PY
setsid "$python" "$top/tools/servers/station_server.py" "$work/server" "$work/server.port" \
  >"$work/server.log" 2>&1 &
pids+=($!)
for _ in $(seq 1 100); do [ -s "$work/server.port" ] && break; sleep 0.1; done
[ -s "$work/server.port" ] || { echo "demo.sh: the station server did not start" >&2; exit 1; }
server_url="http://127.0.0.1:$(cat "$work/server.port")/"

# A settings file that names the local station server; the rest keeps its defaults.
printf 'Server\t\t=%s\r\nAuto/Last/UpdM\t=1;;0;\r\n' "$server_url" >"$folder/vlm.ini"
echo "Streams on http://127.0.0.1:$icecast_port/, stations from $server_url, program folder $folder"
player_args=("${@:2}")
if [ ${#player_args[@]} -gt 0 ]; then player_args[0]=$(player_file_argument "${player_args[0]}"); fi
cd "$folder"
# Waited for in the background: bash runs a trap only once the foreground command has
# ended, and wait gives way to one at once.
"$player" "${player_args[@]}" &
player_pid=$!
wait "$player_pid" || true
