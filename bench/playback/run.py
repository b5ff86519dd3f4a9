#!/usr/bin/env python3
"""Playback benchmark: velmora beside gst-launch-1.0 playbin, mpv and two radio players on one local MP3 mount.

Makes a music-like stream of its own (chords over a bass line with pink-noise hits, from
sox, encoded by lame at 128 kb/s CBR), serves it from tools/servers/icecast.sh (a real
icecast2) on a free loopback port, then plays it side by side, in several rounds with the
start order rotated each round:
  - velmora three times, each under a private Xvfb of its own: left on the station list
    (a click on the player's back button), on the player page with style 0 and the level
    meters, and on the player page with the costliest style (--costly, 6 by default);
  - the same three for every --also build (an earlier commit, say), so that a change is
    measured against what it replaced in the same rounds;
  - gst-launch-1.0 playbin and mpv (no video, pulse output);
  - the yardsticks, when installed (never needed): goodvibes (a GTK radio player) and
    audacious with its default GTK window, whose info area draws a spectrum, each under
    an Xvfb of its own and a D-Bus session of its own;
  - the floor (--floor, built as bench_floor_window): a plain Qt Widgets window under an
    Xvfb of its own that, on a 30 Hz tick, changes two 10 x 15 pictures (style 0's
    meters) or one 274 x 87 picture (a style that redraws the whole canvas), with no
    sound and no drawing: what Qt's paint and flush of the same changes cost by itself.
CPU is user + system time from /proc/PID/stat over the window, in % of one core, summed
over the player's process group; each player's X server and sound server are counted
apart. Every player plays as users play, through its normal output into a PulseAudio
daemon of its own (Debian's pulseaudio) whose default sink is a null sink that paces in
real time. A round counts only when every player played: sound at its sink after the
window, and for velmora its "playing" line (its diagnostics are on); a round in which
one did not is refused, its logs kept, and another round runs in its place. --latency adds the time from the connect to the first decoded audio played
(into "fakesink sync=true", which the sink's debug log times).

Usage: bench/playback/run.py [--velmora BUILD/velmora] [--seconds 60] [--rounds 5]
       [--costly 6] [--also NAME=PATH ...] [--floor PATH] [--latency] [--keep] [--no-yardsticks]
"""
import argparse
import os
import re
import shutil
import signal
import socket
import statistics
import subprocess
import sys
import tempfile
import time
import zipfile

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.abspath(os.path.join(HERE, "..", ".."))
SINK = "fakesink sync=true"  # for --latency only
CLK_TCK = os.sysconf("SC_CLK_TCK")
START_LIMIT_S = 20
SETTLE_S = 2.0  # start-up of both programs is left out of the CPU window
# icecast's burst for a new listener (64 KB, 4 s of the mount) fills once the source has
# streamed that long: a listener before then waits for the buffer at the stream's rate.
WARM_UP_S = 5.0

SETTINGS = (
    "Build\t\t=230701 (Quellmark)\r\n"
    "List/Lang/Skn\t=0;6;;\r\n"
    "Buff/Vol/Stat\t=0;100;0;\r\n"
    "Station\t\t=1;Bench Tone;\r\n"
    "Position\t=0;0;0;278;154;0;\r\n"
    "SMin/Instance\t=0;0;\r\n"
    "Spectrum\t=1;0;\r\n"
    "Server\t\t=http://stations.velmora.example/\r\n"
    "Homepage\t=https://www.velmora.example/\r\n"
    "Auto/Last/UpdM\t=0;;0;\r\n"
    "Colors\t\t=0;239;239;239;-1;-1;-1;\r\n"
    "Index/Tab\t=1;0;\r\n"
    "Tips/Hotkeys\t=0;1;\r\n"
    "Proxy\t\t=0;proxy.example.com:8888;user;password;\r\n"
    "Encoder\t\t=ogg;10;recordings/;\r\n"
    "Search\t\t=Dis;Goo;Sta;You;\r\n"
)

# GStreamer debug lines: "0:00:01.234567890 pid thread LEVEL category file:line:function:<obj> text"
LOG_TIME = re.compile(r"^(\d+):(\d+):(\d+\.\d+)\s")


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def make_music(folder):
    """About 16 s of a loud music-like mix: four plucked chords over a bass line, a pink-noise
    hit on every beat, normalised to -1 dB, as a 128 kb/s CBR MP3."""
    os.makedirs(folder, exist_ok=True)
    chords = [("C3", "E3", "G3", "C2"), ("A2", "C3", "E3", "A1"), ("F2", "A2", "C3", "F1"), ("G2", "B2", "D3", "G1")]
    parts = []
    for i, notes in enumerate(chords * 2):
        notes_wav = []
        for k, note in enumerate(notes):
            path = os.path.join(folder, "c%d-%d.wav" % (i, k))
            subprocess.run(["sox", "-q", "-n", "-r", "44100", "-c", "2", "-b", "16", path, "synth", "2", "pluck", note,
                            "fade", "0", "2", "0.4"], check=True)
            notes_wav.append(path)
        chord = os.path.join(folder, "chord%d.wav" % i)
        subprocess.run(["sox", "-q", "-m", *notes_wav, chord], check=True)
        parts.append(chord)
    chords_wav = os.path.join(folder, "chords.wav")
    subprocess.run(["sox", "-q", *parts, chords_wav], check=True)
    hit = os.path.join(folder, "hit.wav")
    subprocess.run(["sox", "-q", "-n", "-r", "44100", "-c", "2", "-b", "16", hit, "synth", "0.5", "pinknoise",
                    "fade", "0", "0.5", "0.42", "gain", "-4"], check=True)
    hits = os.path.join(folder, "hits.wav")
    subprocess.run(["sox", "-q", hit, hits, "repeat", "31"], check=True)
    mix = os.path.join(folder, "mix.wav")
    subprocess.run(["sox", "-q", "-m", chords_wav, hits, mix, "norm", "-1"], check=True)
    mp3 = os.path.join(folder, "music.mp3")
    subprocess.run(["lame", "--quiet", "-b", "128", "--cbr", mix, mp3], check=True)
    return mp3


def start_icecast(work, media):
    port = free_port()
    env = dict(os.environ, ICECAST_MP3_MEDIA=media)
    proc = subprocess.Popen(["bash", os.path.join(SOURCE, "tools/servers/icecast.sh"), str(port), work, "10"],
                            env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, start_new_session=True)
    deadline = time.time() + START_LIMIT_S
    while not os.path.exists(os.path.join(work, "ready")):
        if time.time() > deadline or proc.poll() is not None:
            stop_group(proc)
            sys.exit("icecast did not start; see " + work)
        time.sleep(0.1)
    time.sleep(WARM_UP_S)
    return proc, "http://127.0.0.1:%d/tone.mp3" % port


def stop_group(proc, sig=signal.SIGTERM):
    try:
        os.killpg(proc.pid, sig)
    except ProcessLookupError:
        pass
    try:
        proc.wait(5)
    except subprocess.TimeoutExpired:
        os.killpg(proc.pid, signal.SIGKILL)
        proc.wait()


def program_folder(root, url, style=0):
    folder = tempfile.mkdtemp(prefix="velmora-bench-", dir=root)
    os.makedirs(os.path.join(folder, "stations"))
    with zipfile.ZipFile(os.path.join(folder, "stations", "bench.vlm"), "w", zipfile.ZIP_DEFLATED) as z:
        z.writestr("station_id.txt", "Bench Tone\r\nhttp://bench.example/\r\n1\r\n1\r\n" + url)
    with open(os.path.join(folder, "vlm.ini"), "w", newline="") as f:
        f.write(SETTINGS.replace("Spectrum\t=1;0;", "Spectrum\t=1;%d;" % style))
    return folder


def velmora_env(folder, extra=None):
    env = dict(os.environ)
    # The diagnostics say why a station did not play: a line per failure, and one when it plays.
    env.update({"QT_QPA_PLATFORM": "offscreen", "XDG_RUNTIME_DIR": folder, "QT_LOGGING_RULES": "velmora.*.debug=true"})
    env.pop("VELMORA_AUDIO_SINK", None)
    env.pop("DBUS_SESSION_BUS_ADDRESS", None)
    env.update(extra or {})
    return env


def start_velmora(velmora, folder, log, extra_env=None):
    return subprocess.Popen([velmora], cwd=folder, env=velmora_env(folder, extra_env), stdout=log,
                            stderr=subprocess.STDOUT, start_new_session=True)


def start_playbin(url, log, extra_env=None):
    """playbin into its default sink (autoaudiosink, so pulsesink), or the one extra_env names."""
    env = dict(os.environ)
    env.update(extra_env or {})
    sink = ["audio-sink=" + env["VELMORA_AUDIO_SINK"]] if "VELMORA_AUDIO_SINK" in env else []
    return subprocess.Popen(["gst-launch-1.0", "-q", "playbin", "uri=" + url] + sink, env=env, stdout=log,
                            stderr=subprocess.STDOUT, start_new_session=True)


def log_seconds(line):
    m = LOG_TIME.match(line)
    return int(m.group(1)) * 3600 + int(m.group(2)) * 60 + float(m.group(3)) if m else None


def first_audio_delay(log_path):
    """Seconds from the HTTP source's start to the first buffer the sink renders while playing."""
    start = rendered = None
    with open(log_path, errors="replace") as f:
        for line in f:
            if start is None and "gst_soup_http_src_start" in line:
                start = log_seconds(line)
            elif start is not None and "gst_base_sink_do_sync" in line and "clock returned" in line:
                rendered = log_seconds(line)
                break
    return rendered - start if start is not None and rendered is not None else None


def measure_first_audio(name, start, runs, root):
    delays = []
    for i in range(runs):
        log_path = os.path.join(root, "%s-latency-%d.log" % (name, i))
        with open(log_path, "w") as log:
            proc = start(log, {"GST_DEBUG": "souphttpsrc:5,basesink:5", "GST_DEBUG_NO_COLOR": "1",
                               "VELMORA_AUDIO_SINK": SINK})
            time.sleep(4)
            stop_group(proc)
        delay = first_audio_delay(log_path)
        if delay is None:
            sys.exit("no first audio found in " + log_path)
        delays.append(delay)
    return delays


def cpu_ticks(group):
    """User + system ticks of every process in the process group (a player started in a
    session of its own, with its helpers: a D-Bus session's daemon, say)."""
    total = 0
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open("/proc/%s/stat" % entry) as f:
                fields = f.read().rsplit(")", 1)[1].split()
        except OSError:
            continue
        if int(fields[2]) == group:
            total += int(fields[11]) + int(fields[12])  # utime, stime
    return total


PULSE_CONFIG = """load-module module-native-protocol-unix socket=%s auth-anonymous=1
load-module module-null-sink sink_name=bench
set-default-sink bench
"""


def start_pulse(root, name):
    """A PulseAudio daemon of the player's own with a null sink as its default; (process, the
    environment that sends a client to it)."""
    folder = tempfile.mkdtemp(prefix="pulse-%s-" % name.replace(" ", ""), dir=root)
    socket_path = os.path.join(folder, "native")
    with open(os.path.join(folder, "default.pa"), "w") as f:
        f.write(PULSE_CONFIG % socket_path)
    env = dict(os.environ, HOME=folder, XDG_RUNTIME_DIR=folder, PULSE_RUNTIME_PATH=folder)
    env.pop("DBUS_SESSION_BUS_ADDRESS", None)
    log = open(os.path.join(folder, "pulse.log"), "w")
    proc = subprocess.Popen(["pulseaudio", "-n", "-F", os.path.join(folder, "default.pa"), "--daemonize=no",
                             "--exit-idle-time=-1", "--use-pid-file=no", "--log-target=stderr"], env=env,
                            stdout=log, stderr=subprocess.STDOUT, start_new_session=True)
    deadline = time.time() + START_LIMIT_S
    while not os.path.exists(socket_path):
        if time.time() > deadline or proc.poll() is not None:
            stop_group(proc)
            sys.exit("pulseaudio did not start; see " + folder)
        time.sleep(0.05)
    return proc, {"PULSE_SERVER": "unix:" + socket_path}


class Player:
    """One process of the side-by-side run; extra processes (an X server) count apart. log is
    its output, when it writes a "playing" line there."""

    def __init__(self, name, proc, display=None, log=None):
        self.name, self.proc, self.display, self.log = name, proc, display, log


PLAYING_LINE = "velmora.audio: playing "
SINK_LISTEN_S = 1.0


def sink_has_sound(sound_env):
    """True when the null sink of that PulseAudio daemon plays anything but silence: a second
    of its monitor, read with parec."""
    proc = subprocess.Popen(["parec", "--server=" + sound_env["PULSE_SERVER"].split(":", 1)[1], "-d", "bench.monitor",
                             "--raw", "--format=s16le", "--channels=2", "--rate=44100"], stdout=subprocess.PIPE,
                            stderr=subprocess.DEVNULL, start_new_session=True)
    time.sleep(SINK_LISTEN_S)
    stop_group(proc)
    return any(proc.stdout.read())


def why_not_playing(player, sound_env):
    """Why the player did not play ("" when it did)."""
    reasons = []
    if player.log:
        with open(player.log, errors="replace") as f:
            if PLAYING_LINE not in f.read():
                reasons.append("no \"playing\" line in " + player.log)
    if sound_env and not sink_has_sound(sound_env):
        reasons.append("no sound at its sink")
    return "; ".join(reasons)


def start_mpv(url, log, extra_env):
    return subprocess.Popen(["mpv", "--no-config", "--no-video", "--ao=pulse", "--really-quiet", url], stdout=log,
                            stderr=subprocess.STDOUT, env=dict(os.environ, **extra_env), start_new_session=True)


YARDSTICKS = ("goodvibes", "audacious")


def start_yardstick(name, url, root, extra_env):
    """goodvibes or audacious with a home, an Xvfb and a D-Bus session of its own; (player, its X server)."""
    server, display = start_xvfb(root)
    home = tempfile.mkdtemp(prefix=name + "-", dir=root)
    env = dict(os.environ, HOME=home, XDG_RUNTIME_DIR=home, XDG_CONFIG_HOME=os.path.join(home, ".config"),
               DISPLAY=display, **extra_env)
    env.pop("DBUS_SESSION_BUS_ADDRESS", None)
    command = ["goodvibes", url] if name == "goodvibes" else ["audacious", "-G", "-p", url]
    log = open(os.path.join(root, name + ".log"), "w")
    proc = subprocess.Popen(["dbus-run-session", "--"] + command, env=env, stdout=log, stderr=subprocess.STDOUT,
                            start_new_session=True)
    return Player(name, proc, display), server


def start_xvfb(root):
    """A bare X server of its own (no window manager), so that one window never covers another's."""
    for _ in range(20):
        n = 300 + int.from_bytes(os.urandom(2), "little") % 600
        if os.path.exists("/tmp/.X%d-lock" % n) or os.path.exists("/tmp/.X11-unix/X%d" % n):
            continue
        log = open(os.path.join(root, "xvfb%d.log" % n), "w")
        proc = subprocess.Popen(["Xvfb", ":%d" % n, "-nolisten", "tcp", "-screen", "0", "640x480x24"], stdout=log,
                                stderr=subprocess.STDOUT, start_new_session=True)
        deadline = time.time() + 10
        while time.time() < deadline and proc.poll() is None:
            if os.path.exists("/tmp/.X11-unix/X%d" % n):
                return proc, ":%d" % n
            time.sleep(0.05)
        stop_group(proc)
    sys.exit("no Xvfb display could be started")


def xdotool(display, *args):
    env = dict(os.environ, DISPLAY=display)
    return subprocess.run(["xdotool", *args], env=env, capture_output=True, text=True, timeout=20)


def screen_shot(display, path):
    subprocess.run(["ffmpeg", "-loglevel", "error", "-y", "-f", "x11grab", "-video_size", "640x480", "-i", display,
                    "-frames:v", "1", "-f", "rawvideo", "-pix_fmt", "rgb24", path], check=True, timeout=20)
    with open(path, "rb") as f:
        return f.read()


def window_geometry(display, window):
    shape = dict(line.split("=", 1) for line in xdotool(display, "getwindowgeometry", "--shell", window).stdout.split())
    return int(shape["X"]), int(shape["Y"]), int(shape["WIDTH"]), int(shape["HEIGHT"])


def screen_area(picture, x, y, width, height):
    """The bytes of a rectangle of a 640 x 480 rgb24 screen shot."""
    return b"".join(picture[((y + row) * 640 + x) * 3:((y + row) * 640 + x + width) * 3] for row in range(height))


def show_list_page(display, pid, root):
    """Clicks the player page's back button (30 x 30, kept 32 px from the window's right edge
    and 31 px from its bottom); True when the window's lower left corner, the player's
    volume track, now shows what the list page has there."""
    windows = xdotool(display, "search", "--sync", "--onlyvisible", "--pid", str(pid)).stdout.split()
    if not windows:
        return False
    x, y, width, height = window_geometry(display, windows[0])
    corner = (x + 2, y + height - 31, 55, 30)
    before = screen_area(screen_shot(display, os.path.join(root, "before.rgb")), *corner)
    xdotool(display, "mousemove", "--window", windows[0], str(width - 32 + 15), str(height - 31 + 15), "click", "1")
    time.sleep(1.0)
    return screen_area(screen_shot(display, os.path.join(root, "after.rgb")), *corner) != before


def span(values, unit=""):
    return "%.2f%s" % (values[0], unit) if len(values) == 1 else "%.2f-%.2f%s" % (min(values), max(values), unit)


def ratio(a, b):
    return a / b if b > 0 else float("inf")


def cpu_stats(values):
    return "%.2f / %.2f / %.2f" % (min(values), statistics.median(values), max(values))


PAGES = ("list", "style 0", "costly")


def start_velmora_on_page(name, binary, page, args, url, root, sound_env):
    """velmora under an Xvfb of its own; (player, its X server)."""
    server, display = start_xvfb(root)
    folder = program_folder(root, url, args.costly if page == "costly" else 0)
    log_path = os.path.join(root, "%s-%s-run.log" % (name, page.replace(" ", "")))
    proc = start_velmora(binary, folder, open(log_path, "w"), dict(sound_env, QT_QPA_PLATFORM="xcb", DISPLAY=display))
    return Player("%s %s" % (name, page), proc, display, log_path), server


FLOORS = ("meters", "canvas")


def start_floor(binary, mode, root):
    """The floor window under an Xvfb of its own; (player, its X server)."""
    server, display = start_xvfb(root)
    env = dict(os.environ, QT_QPA_PLATFORM="xcb", DISPLAY=display, XDG_RUNTIME_DIR=root)
    log = open(os.path.join(root, "floor-%s.log" % mode), "w")
    proc = subprocess.Popen([binary, mode], env=env, stdout=log, stderr=subprocess.STDOUT, start_new_session=True)
    return Player("floor " + mode, proc, display), server


def side_by_side(args, url, root, builds, turn):
    """One round: every player at once for args.seconds, started in an order rotated by turn,
    its logs in root; (CPU in % of one core by name (an X server as "X of NAME"), why each
    player that did not play did not, by name)."""
    starters = [("playbin", None, None), ("mpv", None, None)]
    starters += [(name, None, None) for name in YARDSTICKS if args.yardsticks and shutil.which(name)]
    starters += [(name, binary, page) for name, binary in builds for page in PAGES]
    if args.floor:
        starters += [("floor", args.floor, mode) for mode in FLOORS]
    turn %= len(starters)
    starters = starters[turn:] + starters[:turn]
    players, servers, pulses, sound_envs = [], {}, {}, {}
    try:
        for name, binary, page in starters:
            player_name = name if binary is None else "%s %s" % (name, page)
            pulse, sound_env = (None, {}) if name == "floor" else start_pulse(root, player_name)
            if name == "playbin":
                log = open(os.path.join(root, "playbin.log"), "w")
                players.append(Player("playbin", start_playbin(url, log, sound_env)))
            elif name == "mpv":
                players.append(Player("mpv", start_mpv(url, open(os.path.join(root, "mpv.log"), "w"), sound_env)))
            elif name in YARDSTICKS:
                player, server = start_yardstick(name, url, root, sound_env)
                players.append(player)
                servers[player.name] = server
            elif name == "floor":
                player, server = start_floor(binary, page, root)
                players.append(player)
                servers[player.name] = server
            else:
                player, server = start_velmora_on_page(name, binary, page, args, url, root, sound_env)
                players.append(player)
                servers[player.name] = server
            if pulse:
                pulses[players[-1].name] = pulse
                sound_envs[players[-1].name] = sound_env
        time.sleep(SETTLE_S)
        for p in players:
            if p.proc.poll() is not None:
                sys.exit("%s ended early; see %s" % (p.name, root))
        for p in players:
            if p.name.endswith(" list") and not show_list_page(p.display, p.proc.pid, root):
                sys.exit("the list page could not be shown (xdotool); see " + root)
        time.sleep(SETTLE_S)
        procs = {p.name: p.proc for p in players}
        procs.update({"X of " + name: server for name, server in servers.items()})
        procs.update({"pulse of " + name: pulse for name, pulse in pulses.items()})
        t0 = time.monotonic()
        before = {name: cpu_ticks(p.pid) for name, p in procs.items()}
        time.sleep(args.seconds)
        wall = time.monotonic() - t0
        after = {name: cpu_ticks(p.pid) for name, p in procs.items()}
        silent = {p.name: why for p in players if (why := why_not_playing(p, sound_envs.get(p.name)))}
    finally:
        for p in players:
            stop_group(p.proc)
        for server in list(servers.values()) + list(pulses.values()):
            stop_group(server)
    return {name: 100.0 * (after[name] - before[name]) / CLK_TCK / wall for name in procs}, silent


def keep_refused(folder, silent, root):
    """Moves a refused round's folder out of root, which is removed at the end; the line that
    reports it."""
    kept = tempfile.mkdtemp(prefix="velmora-bench-refused-", dir=os.path.dirname(root))
    target = os.path.join(kept, os.path.basename(folder))
    os.rename(folder, target)
    reasons = "; ".join("%s: %s" % (name, why.replace(folder, target)) for name, why in sorted(silent.items()))
    line = "refused round (not counted; logs in %s): %s" % (target, reasons)
    print(line, file=sys.stderr, flush=True)
    return line


def parse_also(text):
    name, _, path = text.partition("=")
    if not path or not os.access(path, os.X_OK):
        raise argparse.ArgumentTypeError("expected NAME=PATH to a velmora binary")
    return name, os.path.abspath(path)


def report(args, builds, rounds, loads):
    print("Playback of a local 128 kb/s MP3 music mount, %d round(s) of %g s side by side, velmora under "
          "a private Xvfb each (CPU: %% of one core, min / median / max)" % (len(rounds), args.seconds))
    print("load average (1 min) over the rounds: %s" % span(loads))
    print("%-24s %22s %22s %22s %18s" % ("", "CPU", "its X server", "its sound server", "/ playbin"))
    for name in [n for n in rounds[0] if not n.startswith(("X of ", "pulse of "))]:
        apart = ["%s of %s" % (kind, name) for kind in ("X", "pulse")]
        print("%-24s %22s %22s %22s %18s" % (
            name, cpu_stats([r[name] for r in rounds]),
            *[cpu_stats([r[a] for r in rounds]) if a in rounds[0] else "" for a in apart],
            cpu_stats([ratio(r[name], r["playbin"]) for r in rounds])))
    targets = {"list": 1.1, "style 0": 1.7, "costly": 3.0}
    for name, _ in builds:
        for page in PAGES:
            player = "%s %s" % (name, page)
            ratios = [ratio(r[player], r["playbin"]) for r in rounds]
            line = "%-24s / playbin %s (target <= %.2fx: %s)" % (
                player, cpu_stats(ratios), targets[page], "met" if statistics.median(ratios) <= targets[page] else
                "missed")
            if page == "style 0":
                line += "; / mpv %s" % cpu_stats([ratio(r[player], r["mpv"]) for r in rounds])
            print(line)
    if "floor meters" in rounds[0]:
        for name, _ in builds:
            for page, floor in (("style 0", "floor meters"), ("costly", "floor canvas")):
                player = "%s %s" % (name, page)
                print("%-24s / (playbin + %s) %s" % (player, floor, cpu_stats(
                    [ratio(r[player], r["playbin"] + r[floor]) for r in rounds])))
    print("mpv / playbin %s" % cpu_stats([ratio(r["mpv"], r["playbin"]) for r in rounds]))
    print("per round: " + "; ".join(", ".join("%s %.2f" % (n, v) for n, v in r.items()) for r in rounds))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--velmora", default=os.path.join(SOURCE, "build", "velmora"))
    parser.add_argument("--seconds", type=float, default=60)
    parser.add_argument("--rounds", type=int, default=5, help="side-by-side rounds in which every player played")
    parser.add_argument("--refusals", type=int, default=5,
                        help="rounds with a player that did not play before the benchmark gives up")
    parser.add_argument("--costly", type=int, default=6, help="the costliest style to show (0 to 7)")
    parser.add_argument("--also", type=parse_also, action="append", default=[], metavar="NAME=PATH",
                        help="another velmora binary to play beside the others (an earlier build, say)")
    floor = os.path.join(SOURCE, "build", "bench", "playback", "bench_floor_window")
    parser.add_argument("--floor", default=floor if os.access(floor, os.X_OK) else None,
                        help="the floor window (bench_floor_window); measured when given or built")
    parser.add_argument("--latency", action="store_true", help="also the time from the connect to first audio")
    parser.add_argument("--runs", type=int, default=5, help="short runs for the time to first audio")
    parser.add_argument("--keep", action="store_true", help="keep the logs and folders")
    parser.add_argument("--no-yardsticks", dest="yardsticks", action="store_false",
                        help="leave out goodvibes and audacious even where installed")
    args = parser.parse_args()
    args.velmora = os.path.abspath(args.velmora)
    if not os.access(args.velmora, os.X_OK):
        sys.exit("no velmora at %s (give --velmora)" % args.velmora)
    for tool in ("Xvfb", "xdotool", "ffmpeg", "sox", "lame", "mpv", "gst-launch-1.0", "pulseaudio", "parec",
                 "dbus-run-session"):
        if not shutil.which(tool):
            sys.exit("the benchmark needs " + tool)
    builds = [("velmora", args.velmora)] + args.also

    root = tempfile.mkdtemp(prefix="velmora-bench-playback-")
    os.chmod(root, 0o755)
    server, url = start_icecast(os.path.join(root, "icecast"), make_music(os.path.join(root, "music")))
    delays, rounds, refused, loads = {}, [], [], [os.getloadavg()[0]]
    try:
        if args.latency:
            folder = program_folder(root, url)
            delays["velmora"] = measure_first_audio(
                "velmora", lambda log, env: start_velmora(args.velmora, folder, log, env), args.runs, root)
            delays["playbin"] = measure_first_audio("playbin", lambda log, env: start_playbin(url, log, env),
                                                    args.runs, root)
        turn = 0
        while len(rounds) < args.rounds and len(refused) < args.refusals:
            folder = os.path.join(root, "round%d" % turn)
            os.makedirs(folder)
            cpu, silent = side_by_side(args, url, folder, builds, turn)
            turn += 1
            if silent:
                refused.append(keep_refused(folder, silent, root))
                continue
            rounds.append(cpu)
            loads.append(os.getloadavg()[0])
    finally:
        stop_group(server)
        if not args.keep:
            shutil.rmtree(root, ignore_errors=True)
    for line in refused:
        print(line)
    if not rounds:
        sys.exit("no round in which every player played")
    report(args, builds, rounds, loads)
    for name, values in delays.items():
        print("first audio %-8s median %.3f s (%.3f-%.3f, %d runs)" % (name, statistics.median(values), min(values),
                                                                      max(values), len(values)))
    if args.keep:
        print("logs in " + root)


if __name__ == "__main__":
    main()
