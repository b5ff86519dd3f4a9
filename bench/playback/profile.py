#!/usr/bin/env python3
"""The playing program's GUI thread counted in instructions (callgrind), which unlike CPU
times do not move with the load on the machine.

Plays run.py's music mount from a local icecast in velmora under valgrind (one private
Xvfb, "fakesink sync=true", the player page with the given style and the level meters)
for --seconds once it plays (start-up is not counted), then prints the GUI thread's
instructions per frame drawn and its costliest functions (inclusive and self). valgrind
runs the program some 50 times slower, so the frames come far apart; what is counted
per frame stays the same.

Usage: bench/playback/profile.py [--velmora build/velmora] [--style 0] [--seconds 90] [--keep]
"""
import argparse
import glob
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

import run

TOP = 25
STARTUP_S = 40


def thread_files(folder):
    """callgrind's output per thread, by thread number."""
    files = {}
    for path in glob.glob(os.path.join(folder, "callgrind.out*")):
        match = re.search(r"-(\d+)$", path)
        files[int(match.group(1)) if match else 1] = path
    return files


def calls_to(path, function):
    """How often function was called, and its inclusive instructions, from callgrind's raw file."""
    names, calls, cost, target, pending = {}, 0, 0, None, False
    with open(path) as f:
        for line in f:
            match = re.match(r"^cfn=\((\d+)\)(?: (.*))?$", line.rstrip("\n"))
            if match:
                if match.group(2):
                    names[match.group(1)] = match.group(2)
                target = names.get(match.group(1))
                continue
            if line.startswith("calls=") and target and target.startswith(function):
                calls += int(line.split("=")[1].split()[0])
                pending = True
                continue
            if pending:
                cost += int(line.split()[1])
                pending = False
            match = re.match(r"^fn=\((\d+)\) (.*)$", line.rstrip("\n"))
            if match:
                names[match.group(1)] = match.group(2)
    return calls, cost


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--velmora", default=os.path.join(run.SOURCE, "build", "velmora"))
    parser.add_argument("--style", type=int, default=0)
    parser.add_argument("--seconds", type=float, default=90)
    parser.add_argument("--keep", action="store_true")
    args = parser.parse_args()
    root = tempfile.mkdtemp(prefix="velmora-profile-")
    os.chmod(root, 0o755)
    server, url = run.start_icecast(os.path.join(root, "icecast"), run.make_music(os.path.join(root, "music")))
    xvfb = None
    try:
        xvfb, display = run.start_xvfb(root)
        folder = run.program_folder(root, url, args.style)
        out = os.path.join(root, "callgrind.out")
        env = run.velmora_env(folder, {"QT_QPA_PLATFORM": "xcb", "DISPLAY": display,
                                       "VELMORA_AUDIO_SINK": run.SINK})
        with open(os.path.join(root, "velmora.log"), "w") as log:
            proc = subprocess.Popen(["valgrind", "--tool=callgrind", "--separate-threads=yes", "--instr-atstart=no",
                                     "--callgrind-out-file=" + out, os.path.abspath(args.velmora)], cwd=folder,
                                    env=env, stdout=log, stderr=subprocess.STDOUT, start_new_session=True)
            # Start-up and the connect are left out: counting starts once the stream plays.
            time.sleep(STARTUP_S)
            subprocess.run(["callgrind_control", "--instr=on", str(proc.pid)], check=True, capture_output=True)
            time.sleep(args.seconds)
            run.stop_group(proc, run.signal.SIGINT)
        files = thread_files(root)
        if 1 not in files:
            sys.exit("no profile written; see " + root)
        gui = files[1]
        total = int(re.search(r"^summary: (\d+)", open(gui).read(), re.M).group(1))
        frames, in_frames = calls_to(gui, "DrawVisualiserFrame")
        print("GUI thread of style %d over %g s: %s" % (args.style, args.seconds, gui))
        print("%d frames; %d instructions in DrawVisualiserFrame, %d a frame; the whole thread %d, %d a frame"
              % (frames, in_frames, in_frames // max(frames, 1), total, total // max(frames, 1)))
        for inclusive in ("yes", "no"):
            text = subprocess.run(["callgrind_annotate", "--inclusive=" + inclusive, gui], capture_output=True,
                                  text=True, check=True).stdout
            lines = [line for line in text.splitlines() if re.match(r"^\s*[\d,]+ \(", line)]
            print("-- %s --" % ("inclusive" if inclusive == "yes" else "self"))
            print("\n".join(lines[:TOP]))
    finally:
        if xvfb:
            run.stop_group(xvfb)
        run.stop_group(server)
        if not args.keep:
            shutil.rmtree(root, ignore_errors=True)
        else:
            print("kept " + root)


if __name__ == "__main__":
    main()
