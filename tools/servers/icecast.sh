#!/usr/bin/env bash
# Runs a local icecast2 with two live mounts, for tests and manual checks.
#
#   /tone.mp3  MP3 CBR 128 kb/s; ICY titles "Artist N - Tone N" that change every track
#   /tone.ogg  chained Ogg Vorbis, mono; every track carries ARTIST and TITLE comments
#
# Usage: icecast.sh PORT WORKDIR [TRACK_SECONDS] [SPEECH]
# With SPEECH (any text), espeak-ng says it with the track number before each tone.
# With ICECAST_MP3_MEDIA set to an MP3 file (128 kb/s CBR, 44.1 kHz stereo), the MP3 mount
# plays that file over and over in place of the tones.
# WORKDIR must be empty or new; it receives the configs, the media, the logs,
# mp3.pid and ogg.pid (the source feeders, so a caller can kill one mount's source)
# and, once both mounts answer 200, the file "ready".
# Runs until killed; a caller should start it in a process group of its own and
# kill the group. It also ends itself when its parent process goes away.
set -euo pipefail

port=${1:?port}
work=${2:?work folder}
track_seconds=${3:-2}
speech=${4:-}
tracks=4
password="source-$RANDOM$RANDOM"

mkdir -p "$work/logs" "$work/media"
# icecast2 drops root to its own user: it must reach the folder and write its logs.
chmod 755 "$work"
changeowner=""
if [ "$(id -u)" -eq 0 ]; then
  chown icecast2:icecast "$work/logs"
  changeowner="<changeowner><user>icecast2</user><group>icecast</group></changeowner>"
fi

# make_track I: a tone of 220 * I Hz over quiet noise (so the Ogg mount has a real bit
# rate), as stereo MP3 and mono Ogg, tagged "Artist I" / "Tone I".
make_track() {
  local i=$1 base="$work/media/tone$1"
  sox -q -n -r 44100 -c 2 -b 16 "$base-sine.wav" synth "$track_seconds" sine $((220 * i)) vol 0.5
  sox -q -m "$base-sine.wav" "$work/media/noise.wav" "$base.wav"
  if [ -n "$speech" ]; then
    espeak-ng -w "$base-said.wav" "$speech, tone $i"
    sox -q "$base-said.wav" -r 44100 -c 2 -b 16 "$base-voice.wav"
    sox -q "$base-voice.wav" "$base.wav" "$base-spoken.wav"
    mv "$base-spoken.wav" "$base.wav"
  fi
  sox -q "$base.wav" -c 1 "$base-mono.wav"
  lame --quiet -b 128 --cbr --ta "Artist $i" --tt "Tone $i" "$base.wav" "$base.mp3" &
  oggenc --quiet -q 3 -a "Artist $i" -t "Tone $i" -o "$base.ogg" "$base-mono.wav" &
  wait
}

make_media() {
  local i
  sox -q -n -r 44100 -c 2 -b 16 "$work/media/noise.wav" synth "$track_seconds" whitenoise vol 0.1
  for i in $(seq 1 "$tracks"); do make_track "$i" & done
  wait
  for i in $(seq 1 "$tracks"); do
    [ -s "$work/media/tone$i.mp3" ] && [ -s "$work/media/tone$i.ogg" ] || { echo "icecast.sh: no media" >&2; exit 1; }
    echo "$work/media/tone$i.mp3" >>"$work/media/mp3.m3u"
    echo "$work/media/tone$i.ogg" >>"$work/media/ogg.m3u"
  done
}

write_icecast_config() {
  cat >"$work/icecast.xml" <<XML
<icecast>
  <location>test</location>
  <admin>test@localhost</admin>
  <limits>
    <clients>50</clients>
    <sources>4</sources>
    <queue-size>524288</queue-size>
    <client-timeout>30</client-timeout>
    <header-timeout>15</header-timeout>
    <source-timeout>10</source-timeout>
    <burst-on-connect>1</burst-on-connect>
    <burst-size>65535</burst-size>
  </limits>
  <authentication>
    <source-password>$password</source-password>
    <admin-user>admin</admin-user>
    <admin-password>$password</admin-password>
  </authentication>
  <hostname>127.0.0.1</hostname>
  <listen-socket><port>$port</port><bind-address>127.0.0.1</bind-address></listen-socket>
  <fileserve>0</fileserve>
  <paths>
    <logdir>$work/logs</logdir>
    <webroot>/usr/share/icecast2/web</webroot>
    <adminroot>/usr/share/icecast2/admin</adminroot>
  </paths>
  <logging>
    <accesslog>access.log</accesslog>
    <errorlog>error.log</errorlog>
    <loglevel>2</loglevel>
  </logging>
  <security><chroot>0</chroot>$changeowner</security>
</icecast>
XML
}

# write_ezstream_config NAME MOUNT FORMAT BITRATE CHANNELS
write_ezstream_config() {
  cat >"$work/$1.xml" <<XML
<ezstream>
  <servers><server>
    <protocol>HTTP</protocol><hostname>127.0.0.1</hostname><port>$port</port>
    <user>source</user><password>$password</password><tls>none</tls>
    <reconnect_attempts>0</reconnect_attempts>
  </server></servers>
  <streams><stream>
    <mountpoint>$2</mountpoint><format>$3</format><public>No</public>
    <stream_name>Test $1</stream_name><stream_genre>Tones</stream_genre>
    <stream_bitrate>$4</stream_bitrate><stream_samplerate>44100</stream_samplerate>
    <stream_channels>$5</stream_channels>
  </stream></streams>
  <intakes><intake>
    <type>playlist</type><filename>$work/media/$1.m3u</filename>
    <shuffle>No</shuffle><stream_once>No</stream_once>
  </intake></intakes>
  <metadata><format_str>@a@ - @t@</format_str></metadata>
</ezstream>
XML
  chmod 600 "$work/$1.xml"  # ezstream refuses a world-readable config holding a password
}

# http_status PATH: the status code of a GET on the server, or 000.
http_status() {
  local line=""
  if { exec 3<>"/dev/tcp/127.0.0.1/$port"; } 2>/dev/null; then
    printf 'GET %s HTTP/1.0\r\nHost: 127.0.0.1\r\n\r\n' "$1" >&3
    IFS= read -r -t 2 line <&3 || true
    exec 3<&- 3>&-
  fi
  line=${line#* }
  echo "${line%% *}" | grep -E '^[0-9]{3}$' || echo 000
}

parent=$PPID
make_media
if [ -n "${ICECAST_MP3_MEDIA:-}" ]; then
  echo "$ICECAST_MP3_MEDIA" >"$work/media/mp3.m3u"
fi
write_icecast_config
write_ezstream_config mp3 /tone.mp3 MP3 128 2
write_ezstream_config ogg /tone.ogg Ogg 80 1

icecast2 -c "$work/icecast.xml" >"$work/logs/icecast.out" 2>&1 &
icecast_pid=$!
# An icecast2 that cannot bind its port ends at once: say so, so the caller can start
# again on another port instead of waiting (another server may answer on this one).
for _ in $(seq 1 400); do
  kill -0 "$icecast_pid" 2>/dev/null || { echo "icecast.sh: icecast2 ended (port $port taken?)" >&2; exit 1; }
  [ "$(http_status /status-json.xsl)" != 000 ] && break
  sleep 0.05
done

ezstream -q -c "$work/mp3.xml" >"$work/logs/ezstream-mp3.out" 2>&1 &
echo $! >"$work/mp3.pid"
ezstream -q -c "$work/ogg.xml" >"$work/logs/ezstream-ogg.out" 2>&1 &
echo $! >"$work/ogg.pid"

for _ in $(seq 1 400); do
  kill -0 "$icecast_pid" 2>/dev/null || { echo "icecast.sh: icecast2 ended" >&2; exit 1; }
  if [ "$(http_status /tone.mp3)" = 200 ] && [ "$(http_status /tone.ogg)" = 200 ]; then
    touch "$work/ready"
    break
  fi
  sleep 0.05
done
[ -e "$work/ready" ] || { echo "icecast.sh: mounts did not come up" >&2; exit 1; }

# Stay until killed; end everything when the parent (a test program) is gone.
while kill -0 "$parent" 2>/dev/null; do sleep 0.5; done
kill -- -$$ 2>/dev/null || kill 0
