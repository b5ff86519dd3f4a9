#!/usr/bin/env python3
"""Playback benchmark: velmora beside gst-launch-1.0 playbin on one local MP3 mount.

Starts tools/servers/icecast.sh (a real icecast2 with a 128 kb/s MP3 mount) on a free
loopback port, then:
  1. the time from the connect to the first decoded audio played, for each program
     (several short runs each, from GStreamer's own debug log: the HTTP source's start
     to the audio sink's first buffer rendered while playing);
  2. both programs side by side for 30 s (velmora with its player page shown, playing
     the station of its library at start-up), with the CPU time each used over that
     window and its resident memory at the end.
A third process, "playbin+", is playbin with the audio chain velmora's sound layer builds,
to tell the pipeline's share from the program's own.
All play into "fakesink sync=true", so all decode and pace in real time.

Usage: bench/playback/run.py [--velmora BUILD/velmora] [--seconds 30] [--runs 5]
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


def program_folder(root, url):
    folder = tempfile.mkdtemp(prefix="velmora-bench-", dir=root)
    os.makedirs(os.path.join(folder, "stations"))
    with zipfile.ZipFile(os.path.join(folder, "stations", "bench.vlm"), "w", zipfile.ZIP_DEFLATED) as z:
        z.writestr("station_id.txt", "Bench Tone\r\nhttp://bench.example/\r\n1\r\n1\r\n" + url)
    with open(os.path.join(folder, "vlm.ini"), "w", newline="") as f:
        f.write(SETTINGS)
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


NAMES = ("velmora", "playbin", "playbin+")


def side_by_side(velmora, url, seconds, root):
    folder = program_folder(root, url)
    logs = {name: open(os.path.join(root, name + "-run.log"), "w") for name in NAMES}
    with logs["velmora"], logs["playbin"], logs["playbin+"]:
        procs = {"velmora": start_velmora(velmora, folder, logs["velmora"]),
                 "playbin": start_playbin(url, logs["playbin"]),
                 "playbin+": start_playbin(url, logs["playbin+"], chain=VELMORA_CHAIN)}
        try:
            time.sleep(SETTLE_S)
            for name, proc in procs.items():
                if proc.poll() is not None:
                    sys.exit("%s ended early; see %s" % (name, root))
            t0 = time.monotonic()
            before = {name: cpu_ticks(p.pid) for name, p in procs.items()}
            time.sleep(seconds)
            wall = time.monotonic() - t0
            after = {name: cpu_ticks(p.pid) for name, p in procs.items()}
            memory = {name: memory_kib(p.pid) for name, p in procs.items()}
        finally:
            for proc in procs.values():
                stop_group(proc)
    cpu = {name: 100.0 * (after[name] - before[name]) / CLK_TCK / wall for name in procs}
    return cpu, memory


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--velmora", default=os.path.join(SOURCE, "build", "velmora"))
    parser.add_argument("--seconds", type=float, default=30)
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--keep", action="store_true", help="keep the logs and folders")
    args = parser.parse_args()
    if not os.access(args.velmora, os.X_OK):
        sys.exit("no velmora at %s (give --velmora)" % args.velmora)

    root = tempfile.mkdtemp(prefix="velmora-bench-playback-")
    os.chmod(root, 0o755)
    server, url = start_icecast(os.path.join(root, "icecast"))
    try:
        folder = program_folder(root, url)
        v_delays = measure_first_audio("velmora", lambda log, env: start_velmora(args.velmora, folder, log, env),
                                       args.runs, root)
        p_delays = measure_first_audio("playbin", lambda log, env: start_playbin(url, log, env), args.runs, root)
        c_delays = measure_first_audio("playbin+", lambda log, env: start_playbin(url, log, env, VELMORA_CHAIN),
                                       args.runs, root)
        cpu, memory = side_by_side(args.velmora, url, args.seconds, root)
    finally:
        stop_group(server)
        if not args.keep:
            shutil.rmtree(root, ignore_errors=True)

    print("Playback of one local 128 kb/s MP3 mount, %g s side by side (CPU: %% of one core)" % args.seconds)
    print("%-8s %8s %10s %10s %28s" % ("", "CPU", "RSS", "peak RSS", "connect to first audio"))
    for name, delays in (("velmora", v_delays), ("playbin", p_delays), ("playbin+", c_delays)):
        print("%-8s %7.2f%% %7.1f MiB %7.1f MiB   median %.3f s (%.3f-%.3f, %d runs)" % (
            name, cpu[name], memory[name]["VmRSS"] / 1024, memory[name]["VmHWM"] / 1024,
            statistics.median(delays), min(delays), max(delays), len(delays)))
    ratio = cpu["velmora"] / cpu["playbin"] if cpu["playbin"] > 0 else float("inf")
    print("playbin+ is playbin with velmora's audio chain (%s)" % " ".join(VELMORA_CHAIN))
    print("CPU velmora / playbin: %.2fx (target <= 1.5x); velmora / playbin+: %.2fx" % (
        ratio, cpu["velmora"] / cpu["playbin+"] if cpu["playbin+"] > 0 else float("inf")))
    print("first audio: %s (target <= 0.7 s)" % ("met" if statistics.median(v_delays) <= 0.7 else "missed"))
    if args.keep:
        print("logs in " + root)


if __name__ == "__main__":
    main()
