#!/usr/bin/env python3
"""The layer check reports exactly the upward includes of a small fixture tree."""
import pathlib
import subprocess
import sys

top = pathlib.Path(__file__).resolve().parents[2]
result = subprocess.run([sys.executable, str(top / "tools/check_layers.py"), str(top / "tests/fixtures/layers/src")],
                        capture_output=True, text=True)
reported = sorted(line.split(": ")[0] for line in result.stdout.splitlines())
expected = sorted([
    "src/library/plays_row.cpp:3",        # library -> audio
    "src/library/plays_row.cpp:4",        # library -> shell
    "src/audio/recorder/encoder.cpp:1",   # audio/recorder -> the rest of audio
    "src/audio/recorder/encoder.cpp:2",   # audio -> visualiser
    "src/audio/recorder/encoder.cpp:3",   # GStreamer outside platform/sound
    "src/platform/io/zip.cpp:2",          # platform/io -> platform/gui
    "src/platform/gui/draws_page.cpp:2",      # platform -> ui
    "src/data/includes_io.cpp:2",               # data -> platform
    "src/ui/shows_box.cpp:2",             # Qt Widgets outside platform/gui and platform/desktop
    "src/ui/shows_box.cpp:4",             # the same, spelt with its module folder
    "src/library/reads_secrets.cpp:2",    # GLib (<glib.h>) outside platform/sound and platform/desktop
    "src/library/reads_secrets.cpp:3",    # libsecret outside platform/desktop
    "src/library/reads_secrets.cpp:4",    # GIO, part of GLib, the same
    "src/platform/desktop/secret_store.cpp:4",  # GStreamer in platform/desktop (its GLib and libsecret pass)
    "src/platform/sound/stream.cpp:3",    # libsecret in platform/sound (its GStreamer and GLib pass)
])
ok = result.returncode == 1 and reported == expected
if not ok:
    print("exit", result.returncode, "\nreported", reported, "\nexpected", expected, "\n", result.stdout, result.stderr)
sys.exit(0 if ok else 1)
