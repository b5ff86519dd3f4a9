#!/usr/bin/env python3
"""Each spectrum style's frame in Qt fills, counted in instructions (callgrind), which
unlike times do not move with the load on the machine.

Runs bench_visualiser --instructions=N under callgrind: N Qt fills (QPainter's fill of a
274 x 87 RGBA8888 picture, the canvas's format, with a colour of alpha 0.4; and the same
for an RGB32 picture), then for each style N frames after N frames
to settle, each a part of its own; prints the instructions per frame and per fill.

Usage: bench/visualiser/instructions.py [--bench build/bench/visualiser/bench_visualiser] [--frames 240]
"""
import argparse
import glob
import os
import re
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.abspath(os.path.join(HERE, "..", ".."))


def part_totals(folder):
    """Instructions of each dumped part, by the part's name."""
    totals = {}
    for path in glob.glob(os.path.join(folder, "callgrind.out.*")):
        name = total = None
        with open(path) as f:
            for line in f:
                if line.startswith("desc: Trigger: Client Request: "):
                    name = line.split(": ", 3)[3].strip()
                match = re.match(r"(?:summary|totals): (\d+)", line)
                if match:
                    total = int(match.group(1))
        if name is not None and total is not None:
            totals[name] = total
    return totals


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--bench", default=os.path.join(SOURCE, "build/bench/visualiser/bench_visualiser"))
    parser.add_argument("--frames", type=int, default=240)
    args = parser.parse_args()
    with tempfile.TemporaryDirectory(prefix="velmora-instructions-") as folder:
        env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
        subprocess.run(["valgrind", "--tool=callgrind", "--collect-atstart=no",
                        "--callgrind-out-file=" + os.path.join(folder, "callgrind.out.%p"),
                        args.bench, "--instructions=%d" % args.frames],
                       check=True, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        totals = part_totals(folder)
    if "qt-fill" not in totals:
        sys.exit("no parts were dumped: is valgrind's callgrind.h installed for the build?")
    fill = totals["qt-fill"] / args.frames
    screen_fill = totals.get("qt-fill-rgb32", 0) / args.frames or float("nan")
    print("%-14s %14s %10s %12s" % ("part", "instructions", "in fills", "RGB32 fills"))
    for name in ["qt-fill", "qt-fill-rgb32"] + ["style-%d" % style for style in range(8)]:
        if name in totals:
            per_frame = totals[name] / args.frames
            print("%-14s %14.0f %10.2f %12.2f" % (name, per_frame, per_frame / fill, per_frame / screen_fill))


if __name__ == "__main__":
    main()
