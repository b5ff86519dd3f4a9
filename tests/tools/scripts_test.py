#!/usr/bin/env python3
"""The scripts: what run.sh and test.sh ask cmake to build, the file run.sh hands the
player, and demo.sh's end on a signal sent to it alone.

The scripts run from a copy of scripts/ whose setup step does nothing, with a cmake that
only notes its arguments and a player that only notes that it started (the demo's stays
until it is ended, beside a stand-in for icecast and the real station server)."""
import os
import pathlib
import shutil
import signal
import subprocess
import sys
import tempfile
import time

top = pathlib.Path(__file__).resolve().parents[2]
WAIT_SECONDS = 30


def write_tool(path, body):
    path.write_text("#!/bin/sh\n" + body + "\n")
    path.chmod(0o755)


def make_checkout(work, player_body):
    """scripts/ and tools/servers/ as the scripts need them; the environment to run them in."""
    (work / "scripts").mkdir()
    for name in ("run.sh", "demo.sh", "program_folder.sh", "build.sh", "test.sh"):
        shutil.copy(top / "scripts" / name, work / "scripts" / name)
    write_tool(work / "scripts/setup.sh", "exit 0")
    (work / "tools/servers").mkdir(parents=True)
    for name in ("station_server.py", "loopback_http.py"):
        shutil.copy(top / "tools/servers" / name, work / "tools/servers")
    (work / "bin").mkdir()
    (work / "build").mkdir()
    log = work / "calls.log"
    for tool in ("cmake", "ctest"):
        write_tool(work / "bin" / tool, 'echo "%s $*" >> "%s"' % (tool, log))
    write_tool(work / "build/velmora", player_body % {"log": log, "work": work})
    return dict(os.environ, PATH="%s:%s" % (work / "bin", os.environ["PATH"]),
                VELMORA_BUILD_DIR=str(work / "build"), VELMORA_JOBS="1")


def run(script, *args, files=()):
    with tempfile.TemporaryDirectory() as work:
        work = pathlib.Path(work).resolve()
        env = make_checkout(work, 'echo "velmora $*" >> "%(log)s"')
        for name in files:
            (work / name).write_text("")
        result = subprocess.run([str(work / "scripts" / script), *args], env=env, cwd=work,
                                capture_output=True, text=True)
        if result.returncode != 0:
            print(script, "failed:", result.stdout, result.stderr)
            return []
        return [c.replace(str(work), "WORK") for c in (work / "calls.log").read_text().splitlines()]


def build_calls(calls):
    return [c for c in calls if c.startswith("cmake --build")]


def alive(pid):
    try:
        with open("/proc/%d/stat" % pid) as stat:
            return stat.read().rsplit(")", 1)[1].split()[0] != "Z"
    except (FileNotFoundError, ProcessLookupError):
        return False


def processes_naming(text):
    found = []
    for entry in pathlib.Path("/proc").iterdir():
        if entry.name.isdigit():
            try:
                if text.encode() in (entry / "cmdline").read_bytes() and alive(int(entry.name)):
                    found.append(int(entry.name))
            except OSError:
                pass
    return found


def wait_for(condition):
    deadline = time.monotonic() + WAIT_SECONDS
    while time.monotonic() < deadline:
        if condition():
            return True
        time.sleep(0.05)
    return condition()


def demo_after_signal(sig):
    """What a signal to demo.sh alone leaves behind, as a list of faults."""
    with tempfile.TemporaryDirectory() as work:
        work = pathlib.Path(work).resolve()
        env = make_checkout(work, 'pwd > "%(work)s/player.cwd"; echo $$ > "%(work)s/player.pid"; exec sleep 600')
        # icecast.sh's stand-in: ready at once, and running until its group is killed.
        (work / "tools/servers/icecast.sh").write_text(
            'echo $$ > "%s/icecast.pid"; mkdir -p "$2"; touch "$2/ready"; exec sleep 600\n' % work)
        demo = subprocess.Popen([str(work / "scripts/demo.sh")], env=env, cwd=work, start_new_session=True,
                                stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
        demo_folder = None
        try:
            if not wait_for(lambda: (work / "player.pid").is_file() and (work / "player.pid").stat().st_size):
                return ["the demo's player never started: %s" % (demo.stderr.read() if demo.poll() is not None else "")]
            player = int((work / "player.pid").read_text())
            icecast = int((work / "icecast.pid").read_text())
            demo_folder = pathlib.Path((work / "player.cwd").read_text().strip()).parent
            faults = []
            os.kill(demo.pid, sig)
            try:
                demo.wait(WAIT_SECONDS)
            except subprocess.TimeoutExpired:
                faults.append("the script still runs")
            for name, pid in (("the player", player), ("icecast", icecast)):
                if alive(pid):
                    faults.append("%s still runs" % name)
            if processes_naming(str(demo_folder)):
                faults.append("the station server still runs")
            if demo_folder.exists():
                faults.append("the temporary folder is still there")
            return ["%s: %s" % (signal.Signals(sig).name, f) for f in faults]
        finally:
            for pid in [demo.pid] + [int(p.read_text()) for p in work.glob("*.pid") if p.read_text().strip()]:
                try:
                    os.killpg(pid, signal.SIGKILL)
                except OSError:
                    pass
            demo.wait()
            if demo_folder:
                shutil.rmtree(demo_folder, ignore_errors=True)


failures = []
calls = run("run.sh", "player-folder", "--some-option")
if len(build_calls(calls)) != 1 or "--target velmora" not in build_calls(calls)[0]:
    failures.append("run.sh builds more than the player: %s" % calls)
if not calls or calls[-1] != "velmora --some-option":
    failures.append("run.sh does not start the player last: %s" % calls)

# The player starts in its program folder: a file named from here reaches it whole.
calls = run("run.sh", "player-folder", "playlist.pls", "--some-option", files=["playlist.pls"])
if not calls or calls[-1] != "velmora WORK/playlist.pls --some-option":
    failures.append("run.sh does not hand the player the file's absolute path: %s" % calls)

calls = run("test.sh", "-DVELMORA_WERROR=ON")
if len(build_calls(calls)) != 1 or "--target" in build_calls(calls)[0]:
    failures.append("test.sh builds less than everything: %s" % calls)
if not any(c.startswith("cmake -S") and "-DVELMORA_WERROR=ON" in c for c in calls):
    failures.append("test.sh does not hand its arguments to cmake: %s" % calls)
if not any(c.startswith("ctest") for c in calls):
    failures.append("test.sh runs no tests: %s" % calls)

for sig in (signal.SIGTERM, signal.SIGINT):
    failures += demo_after_signal(sig)

print("\n".join(failures))
sys.exit(1 if failures else 0)
