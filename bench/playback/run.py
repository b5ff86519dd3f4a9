#!/usr/bin/env python3
"""Playback benchmark: velmora beside gst-launch-1.0 playbin on one local MP3 mount.

Starts tools/servers/icecast.sh (a real icecast2 with a 128 kb/s MP3 mount) on a free
loopback port, then:
  1. the time from the connect to the first decoded audio played, for each program
     (several short runs each, from GStreamer's own debug log: the HTTP source's start
     to the audio sink's first buffer rendered while playing);
  2. all players side by side for 30 s, in several rounds (velmora offscreen with its
     player page shown, playing the station of its library at start-up), with the CPU
     time each used over that window and its resident memory at the end.
A third process, "playbin+", is playbin with the audio chain velmora's sound layer builds,
to tell the pipeline's share from the program's own; mpv (no video) plays beside them
when it is installed. --pages adds velmora twice under an Xvfb of its own each, one
left on the player page and one switched to the list page with a click on its back
button, so the two pages compare with the X server's share counted apart.
All play into "fakesink sync=true" (mpv into its null output, also paced in real time).

Usage: bench/playback/run.py [--velmora BUILD/velmora] [--seconds 30] [--runs 5] [--rounds 3]
       [--no-latency] [--also NAME=PATH ...] [--pages]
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
SINK = "fakesink sync=true"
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


def start_icecast(work):
    port = free_port()
    proc = subprocess.Popen(["bash", os.path.join(SOURCE, "tools/servers/icecast.sh"), str(port), work, "10"],
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, start_new_session=True)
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
    env.update({"QT_QPA_PLATFORM": "offscreen", "VELMORA_AUDIO_SINK": SINK, "XDG_RUNTIME_DIR": folder})
    env.pop("DBUS_SESSION_BUS_ADDRESS", None)
    env.update(extra or {})
    return env


def start_velmora(velmora, folder, log, extra_env=None):
    return subprocess.Popen([velmora], cwd=folder, env=velmora_env(folder, extra_env), stdout=log,
                            stderr=subprocess.STDOUT, start_new_session=True)


# The audio chain velmora's sound layer builds: audio and soft volume only and a 16 KB
# network buffer (its spectrum is computed on demand from a buffer probe, not by a filter).
VELMORA_CHAIN = ["flags=0x12", "buffer-size=16384"]


def start_playbin(url, log, extra_env=None, chain=()):
    env = dict(os.environ)
    env.update(extra_env or {})
    return subprocess.Popen(["gst-launch-1.0", "-q", "playbin", "uri=" + url, "audio-sink=" + SINK, *chain], env=env,
                            stdout=log, stderr=subprocess.STDOUT, start_new_session=True)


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
            proc = start(log, {"GST_DEBUG": "souphttpsrc:5,basesink:5", "GST_DEBUG_NO_COLOR": "1"})
            time.sleep(4)
            stop_group(proc)
        delay = first_audio_delay(log_path)
        if delay is None:
            sys.exit("no first audio found in " + log_path)
        delays.append(delay)
    return delays


def cpu_ticks(pid):
    with open("/proc/%d/stat" % pid) as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return int(fields[11]) + int(fields[12])  # utime, stime


def memory_kib(pid):
    values = {}
    with open("/proc/%d/status" % pid) as f:
        for line in f:
            key, _, rest = line.partition(":")
            if key in ("VmRSS", "VmHWM"):
                values[key] = int(rest.split()[0])
    return values


class Player:
    """One process of the side-by-side run; extra processes (an X server) count apart."""

    def __init__(self, name, proc, display=None):
        self.name, self.proc, self.display = name, proc, display


def start_mpv(url, log):
    return subprocess.Popen(["mpv", "--no-config", "--no-video", "--ao=null", "--really-quiet", url], stdout=log,
                            stderr=subprocess.STDOUT, start_new_session=True)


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


def start_players(args, url, root):
    players, servers = [], []

    def velmora_player(name, binary, extra_env=None):
        folder = program_folder(root, url, args.style)
        log = open(os.path.join(root, name + "-run.log"), "w")
        players.append(Player(name, start_velmora(binary, folder, log, extra_env), (extra_env or {}).get("DISPLAY")))

    velmora_player("velmora", args.velmora)
    for name, binary in args.also:
        velmora_player(name, binary)
    players.append(Player("playbin", start_playbin(url, open(os.path.join(root, "playbin-run.log"), "w"))))
    players.append(Player("playbin+", start_playbin(url, open(os.path.join(root, "playbin+-run.log"), "w"),
                                                    chain=VELMORA_CHAIN)))
    if shutil.which("mpv"):
        players.append(Player("mpv", start_mpv(url, open(os.path.join(root, "mpv-run.log"), "w"))))
    if args.floor:
        env = velmora_env(root)
        players.append(Player("bare Qt window", subprocess.Popen([args.floor], env=env, stdout=subprocess.DEVNULL,
                                                                 stderr=subprocess.DEVNULL, start_new_session=True)))
    if args.pages:
        for name in ("X player page", "X list page"):
            server, display = start_xvfb(root)
            servers.append((name, server))
            velmora_player(name, args.velmora, {"QT_QPA_PLATFORM": "xcb", "DISPLAY": display})
    return players, servers


def side_by_side(args, url, root):
    """One round: every player at once for args.seconds; CPU in % of one core, memory in KiB."""
    players, servers = start_players(args, url, root)
    try:
        time.sleep(SETTLE_S)
        for p in players:
            if p.proc.poll() is not None:
                sys.exit("%s ended early; see %s" % (p.name, root))
        for p in players:
            if p.name == "X list page" and not show_list_page(p.display, p.proc.pid, root):
                sys.exit("the list page could not be shown (xdotool); see " + root)
        time.sleep(SETTLE_S)
        procs = {p.name: p.proc for p in players}
        procs.update({"Xvfb of " + name: server for name, server in servers})
        t0 = time.monotonic()
        before = {name: cpu_ticks(p.pid) for name, p in procs.items()}
        time.sleep(args.seconds)
        wall = time.monotonic() - t0
        after = {name: cpu_ticks(p.pid) for name, p in procs.items()}
        memory = {p.name: memory_kib(p.proc.pid) for p in players}
    finally:
        for p in players:
            stop_group(p.proc)
        for _, server in servers:
            stop_group(server)
    cpu = {name: 100.0 * (after[name] - before[name]) / CLK_TCK / wall for name in procs}
    return cpu, memory


def span(values, unit=""):
    return "%.2f%s" % (values[0], unit) if len(values) == 1 else "%.2f-%.2f%s" % (min(values), max(values), unit)


def ratio(a, b):
    return a / b if b > 0 else float("inf")


def ratios_of_sum(rounds):
    return [ratio(cpu["velmora"], cpu["playbin"] + cpu["bare Qt window"]) for cpu, _ in rounds]


def parse_also(text):
    name, _, path = text.partition("=")
    if not path or not os.access(path, os.X_OK):
        raise argparse.ArgumentTypeError("expected NAME=PATH to a velmora binary")
    return name, os.path.abspath(path)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--velmora", default=os.path.join(SOURCE, "build", "velmora"))
    parser.add_argument("--seconds", type=float, default=30)
    parser.add_argument("--runs", type=int, default=5, help="short runs for the time to first audio")
    parser.add_argument("--rounds", type=int, default=3, help="side-by-side rounds for CPU and memory")
    parser.add_argument("--no-latency", action="store_true", help="leave out the time to first audio")
    parser.add_argument("--also", type=parse_also, action="append", default=[], metavar="NAME=PATH",
                        help="another velmora binary to play beside the others (an earlier build, say)")
    parser.add_argument("--pages", action="store_true",
                        help="also velmora under Xvfb twice, one showing the player page, one the list page")
    parser.add_argument("--style", type=int, default=0, help="the spectrum style velmora shows (0 to 7)")
    parser.add_argument("--floor", help="the bare window with the same timers (default: bench_idle_window of the "
                        "velmora build when it is there)")
    parser.add_argument("--keep", action="store_true", help="keep the logs and folders")
    args = parser.parse_args()
    args.velmora = os.path.abspath(args.velmora)
    if args.floor is None:
        built = os.path.join(os.path.dirname(args.velmora), "bench", "playback", "bench_idle_window")
        args.floor = built if os.access(built, os.X_OK) else None
    if not os.access(args.velmora, os.X_OK):
        sys.exit("no velmora at %s (give --velmora)" % args.velmora)
    if args.pages and not (shutil.which("Xvfb") and shutil.which("xdotool") and shutil.which("ffmpeg")):
        sys.exit("--pages needs Xvfb, xdotool and ffmpeg")

    root = tempfile.mkdtemp(prefix="velmora-bench-playback-")
    os.chmod(root, 0o755)
    server, url = start_icecast(os.path.join(root, "icecast"))
    delays = {}
    rounds = []
    loads = [os.getloadavg()[0]]
    try:
        if not args.no_latency:
            folder = program_folder(root, url)
            delays["velmora"] = measure_first_audio(
                "velmora", lambda log, env: start_velmora(args.velmora, folder, log, env), args.runs, root)
            delays["playbin"] = measure_first_audio("playbin", lambda log, env: start_playbin(url, log, env),
                                                    args.runs, root)
            delays["playbin+"] = measure_first_audio(
                "playbin+", lambda log, env: start_playbin(url, log, env, VELMORA_CHAIN), args.runs, root)
        for _ in range(args.rounds):
            rounds.append(side_by_side(args, url, root))
            loads.append(os.getloadavg()[0])
    finally:
        stop_group(server)
        if not args.keep:
            shutil.rmtree(root, ignore_errors=True)

    names = list(rounds[0][0].keys())
    print("Playback of one local 128 kb/s MP3 mount, %d round(s) of %g s side by side, spectrum style %d "
          "(CPU: %% of one core)" % (len(rounds), args.seconds, args.style))
    print("load average (1 min) over the rounds: %s" % span(loads))
    print("%-22s %14s %16s" % ("", "CPU", "RSS (MiB)"))
    for name in names:
        cpus = [cpu[name] for cpu, _ in rounds]
        rss = [memory[name]["VmRSS"] / 1024 for _, memory in rounds if name in memory]
        print("%-22s %14s %16s" % (name, span(cpus, "%"), span(rss) if rss else ""))
    print("per round: " + "; ".join(", ".join("%s %.2f" % (n, cpu[n]) for n in names) for cpu, _ in rounds))

    def ratios(a, b):
        return [ratio(cpu[a], cpu[b]) for cpu, _ in rounds if a in cpu and b in cpu]

    print("CPU velmora / playbin: %sx (target <= 1.5x); velmora / playbin+: %sx" % (
        span(ratios("velmora", "playbin")), span(ratios("velmora", "playbin+"))))
    for name, _ in args.also:
        print("CPU %s / playbin: %sx" % (name, span(ratios(name, "playbin"))))
    if "mpv" in names:
        print("CPU mpv / playbin: %sx; velmora / mpv: %sx" % (span(ratios("mpv", "playbin")),
                                                             span(ratios("velmora", "mpv"))))
    if "bare Qt window" in names:
        print("CPU velmora - playbin - bare Qt window (the program's own work beyond the pipeline and the "
              "timers' wake-ups): %s%%; "
              "velmora / (playbin + bare Qt window): %sx" % (
                  span([cpu["velmora"] - cpu["bare Qt window"] - cpu["playbin"] for cpu, _ in rounds]),
                  span(ratios_of_sum(rounds))))
    if args.pages:
        print("CPU under Xvfb, list page / player page: %sx; player page (velmora + its X server) / playbin: %sx" % (
            span(ratios("X list page", "X player page")),
            span([ratio(cpu["X player page"] + cpu["Xvfb of X player page"], cpu["playbin"]) for cpu, _ in rounds])))
    for name, values in delays.items():
        print("first audio %-8s median %.3f s (%.3f-%.3f, %d runs)" % (name, statistics.median(values), min(values),
                                                                      max(values), len(values)))
    if "velmora" in delays:
        print("first audio: %s (target <= 0.7 s)" % ("met" if statistics.median(delays["velmora"]) <= 0.7 else
                                                       "missed"))
    if args.keep:
        print("logs in " + root)


if __name__ == "__main__":
    main()
