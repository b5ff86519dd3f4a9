#!/usr/bin/env python3
"""What the scripts ask cmake to build: run.sh the player alone, test.sh everything.

The scripts run from a copy of scripts/ whose setup step does nothing, with a cmake that
only notes its arguments and a player that only notes that it started."""
import os
import pathlib
import shutil
import subprocess
import sys
import tempfile

top = pathlib.Path(__file__).resolve().parents[2]


def write_tool(path, body):
    path.write_text("#!/bin/sh\n" + body + "\n")
    path.chmod(0o755)


def run(script, *args):
    with tempfile.TemporaryDirectory() as work:
        work = pathlib.Path(work)
        (work / "scripts").mkdir()
        for name in ("run.sh", "program_folder.sh", "build.sh", "test.sh"):
            shutil.copy(top / "scripts" / name, work / "scripts" / name)
        write_tool(work / "scripts/setup.sh", "exit 0")
        (work / "bin").mkdir()
        (work / "build").mkdir()
        log = work / "calls.log"
        for tool in ("cmake", "ctest"):
            write_tool(work / "bin" / tool, 'echo "%s $*" >> "%s"' % (tool, log))
        write_tool(work / "build/velmora", 'echo "velmora $*" >> "%s"' % log)
        env = dict(os.environ, PATH="%s:%s" % (work / "bin", os.environ["PATH"]),
                   VELMORA_BUILD_DIR=str(work / "build"), VELMORA_JOBS="1")
        result = subprocess.run([str(work / "scripts" / script), *args], env=env, cwd=work,
                                capture_output=True, text=True)
        if result.returncode != 0:
            print(script, "failed:", result.stdout, result.stderr)
            return []
        return log.read_text().splitlines()


def build_calls(calls):
    return [c for c in calls if c.startswith("cmake --build")]


failures = []
calls = run("run.sh", "player-folder", "--some-option")
if len(build_calls(calls)) != 1 or "--target velmora" not in build_calls(calls)[0]:
    failures.append("run.sh builds more than the player: %s" % calls)
if not calls or calls[-1] != "velmora --some-option":
    failures.append("run.sh does not start the player last: %s" % calls)

calls = run("test.sh", "-DVELMORA_WERROR=ON")
if len(build_calls(calls)) != 1 or "--target" in build_calls(calls)[0]:
    failures.append("test.sh builds less than everything: %s" % calls)
if not any(c.startswith("cmake -S") and "-DVELMORA_WERROR=ON" in c for c in calls):
    failures.append("test.sh does not hand its arguments to cmake: %s" % calls)
if not any(c.startswith("ctest") for c in calls):
    failures.append("test.sh runs no tests: %s" % calls)

print("\n".join(failures))
sys.exit(1 if failures else 0)
