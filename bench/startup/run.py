#!/usr/bin/env python3
"""Start-up benchmark: velmora beside a bare Qt Widgets window, with 0, 1,000 and 20,000 stations.

Each start is timed from just before the exec to the first time the program's event loop
is about to wait after its first paint (VELMORA_STARTUP_PROBE, src/platform/gui/startup_probe.h:
the program writes the monotonic clock to a file there and then ends as on SIGTERM).
The bare window (bench_bare_window) carries the same stopwatch. Every round starts the
bare window and then velmora with each library, so a busy machine moves both alike.

Each platform of --platform runs its rounds apart (by default offscreen, then xcb under a
private Xvfb that the run starts and stops).

velmora starts in a program folder of its own per library (tools/make_station_library.py),
with quick start on (a trusted vlm.dat and the remembered station count, as every start
after the first), no last station to play, the window shown on the list page. Two
warm-up starts first write vlm.dat (a full rebuild) and then the remembered count.

--also NAME=PATH times another velmora build (with the same stopwatch) in the same rounds,
in program folders of its own, so that a change is measured against what it replaced.

Usage: bench/startup/run.py [--velmora build/velmora] [--bare build/bench/startup/bench_bare_window]
       [--rounds 15] [--counts 0,1000,20000] [--also NAME=PATH ...] [--work /tmp/velmora-startup-bench]
       [--platform offscreen,xcb]
"""
import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.abspath(os.path.join(HERE, "..", ".."))
START_LIMIT_S = 60
# The remembered count is trusted only from a listing at least 2 s after the folder's
# last change; the warm-up waits that long after making the library.
FOLDER_SETTLE_S = 2.5

SETTINGS = (
    "Build\t\t=230701 (Quellmark)\r\n"
    "List/Lang/Skn\t=0;6;;\r\n"
    "Buff/Vol/Stat\t=0;100;0;\r\n"
    "Station\t\t=0;;\r\n"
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


def library(work, count):
    """The generated stations of one size, made once and kept for later runs."""
    folder = os.path.join(work, "library-%d" % count)
    if not os.path.isdir(os.path.join(folder, "stations")):
        shutil.rmtree(folder, ignore_errors=True)
        if count:
            subprocess.run([sys.executable, os.path.join(SOURCE, "tools/make_station_library.py"), "--count",
                            str(count), folder], check=True, stdout=subprocess.DEVNULL)
        else:
            os.makedirs(os.path.join(folder, "stations"))
    return folder


def program_folder(work, count, name):
    """A fresh program folder for one program with a copy of the library of `count` stations."""
    folder = os.path.join(work, "%s-stations-%d" % (name, count))
    shutil.rmtree(folder, ignore_errors=True)
    shutil.copytree(library(work, count), folder, symlinks=True)
    with open(os.path.join(folder, "vlm.ini"), "w", newline="") as f:
        f.write(SETTINGS)
    time.sleep(FOLDER_SETTLE_S)
    return folder


# The X display of the private Xvfb that the xcb platform's starts use.
DISPLAY = {}


def start_xvfb():
    """A private Xvfb (the display number it chose itself); stopped at the end of the run."""
    read_end, write_end = os.pipe()
    server = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1280x800x24", "-noreset",
                               "-nolisten", "tcp"], pass_fds=(write_end,), stdout=subprocess.DEVNULL,
                              stderr=subprocess.DEVNULL)
    os.close(write_end)
    with os.fdopen(read_end) as f:
        number = f.readline().strip()
    if not number:
        server.kill()
        sys.exit("Xvfb did not start")
    DISPLAY["xcb"] = ":" + number
    return server


def environment(folder, platform, stamp):
    runtime = os.path.join(folder, "runtime")
    os.makedirs(runtime, mode=0o700, exist_ok=True)
    env = dict(os.environ)
    env.update({"QT_QPA_PLATFORM": platform, "VELMORA_AUDIO_SINK": "fakesink", "XDG_RUNTIME_DIR": runtime,
                "VELMORA_STARTUP_PROBE": stamp})
    env.pop("DBUS_SESSION_BUS_ADDRESS", None)
    if platform in DISPLAY:
        env["DISPLAY"] = DISPLAY[platform]
    return env


def timed_start(program, folder, platform):
    """Seconds from just before the exec to the stopwatch's stamp."""
    stamp = os.path.join(folder, "startup-stamp")
    if os.path.exists(stamp):
        os.remove(stamp)
    env = environment(folder, platform, stamp)
    with open(os.path.join(folder, "startup.log"), "w") as log:
        started = time.monotonic_ns()
        proc = subprocess.Popen([program], cwd=folder, env=env, stdout=log, stderr=subprocess.STDOUT)
        try:
            proc.wait(START_LIMIT_S)
        except subprocess.TimeoutExpired:
            proc.kill()
            proc.wait()
            sys.exit("%s did not reach its first wait in %d s; see %s" % (program, START_LIMIT_S, log.name))
    try:
        with open(stamp) as f:
            return (int(f.read().strip()) - started) / 1e9
    except (OSError, ValueError):
        sys.exit("%s ended (%d) without a stamp; see %s" % (program, proc.returncode, log.name))


def warm_up(velmora, folder, count, platform):
    timed_start(velmora, folder, platform)  # writes vlm.dat at its end
    timed_start(velmora, folder, platform)  # lists the folder and remembers its count
    for name in ("vlm.dat", "vlm_count.txt") if count else ("vlm.dat",):
        if not os.path.exists(os.path.join(folder, name)):
            sys.exit("the warm-up left no %s in %s" % (name, folder))


def summary(values, scale=1000.0, unit="ms"):
    return "%.1f / %.1f / %.1f %s" % (min(values) * scale, statistics.median(values) * scale, max(values) * scale,
                                      unit)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--velmora", default=os.path.join(SOURCE, "build", "velmora"))
    parser.add_argument("--bare", default=os.path.join(SOURCE, "build", "bench", "startup", "bench_bare_window"))
    parser.add_argument("--rounds", type=int, default=15)
    parser.add_argument("--counts", default="0,1000,20000")
    parser.add_argument("--work", default=os.path.join(tempfile.gettempdir(), "velmora-startup-bench"))
    parser.add_argument("--platform", default="offscreen,xcb",
                        help="QT_QPA_PLATFORM of both programs, or several (xcb under a private Xvfb), each run apart")
    parser.add_argument("--also", action="append", default=[], metavar="NAME=PATH")
    args = parser.parse_args()
    programs = {"velmora": os.path.abspath(args.velmora)}
    for item in args.also:
        name, _, path = item.partition("=")
        programs[name] = os.path.abspath(path)
    bare = os.path.abspath(args.bare)
    counts = [int(c) for c in args.counts.split(",")]
    os.makedirs(args.work, exist_ok=True)

    platforms = args.platform.split(",")
    server = start_xvfb() if "xcb" in platforms else None
    try:
        for platform in platforms:
            run_rounds(args, programs, bare, counts, platform)
    finally:
        if server:
            server.terminate()
            server.wait()


def run_rounds(args, programs, bare, counts, platform):
    bare_folder = os.path.join(args.work, "bare")
    os.makedirs(bare_folder, exist_ok=True)
    folders = {}
    for name, program in programs.items():
        for count in counts:
            folders[name, count] = program_folder(args.work, count, name)
            warm_up(program, folders[name, count], count, platform)
    timed_start(bare, bare_folder, platform)

    bare_times, times = [], {key: [] for key in folders}
    for _ in range(args.rounds):
        bare_times.append(timed_start(bare, bare_folder, platform))
        for (name, count), folder in folders.items():
            times[name, count].append(timed_start(programs[name], folder, platform))

    print("Start to first idle wait after the first paint, %d rounds, min / median / max (QT_QPA_PLATFORM=%s)"
          % (args.rounds, platform))
    print("  %-24s %s" % ("bare Qt window", summary(bare_times)))
    for (name, count), values in times.items():
        ratios = [v / b for v, b in zip(values, bare_times)]
        print("  %-24s %s   median / bare median %.2fx (per round %.2f-%.2fx)"
              % ("%s, %d stations" % (name, count), summary(values),
                 statistics.median(values) / statistics.median(bare_times), min(ratios), max(ratios)))
    print("  load average: %.2f %.2f %.2f" % os.getloadavg())


if __name__ == "__main__":
    main()
