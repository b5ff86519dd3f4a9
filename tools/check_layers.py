#!/usr/bin/env python3
"""Fails when a file under src/ includes a header of a layer above its own.

The subsystems, lowest first (a folder may include its own layer and the ones below):
    platform, data  <-  ui  <-  settings  <-  library  <-  audio/recorder  <-  audio
    <-  visualiser  <-  shell
The recorder and its codecs sit below the rest of audio: audio uses them, they never
reach back into playback or the controller.
A lower layer reaches a higher one only through a hooks header of its own that the
higher one fills at start-up (library/shell_requests.h, audio/playback_hooks.h,
settings/settings_hooks.h).

Inside the platform each sublayer stands on its own (io, draw, desktop, sound, and data
beside them); only gui builds on draw. Only platform/sound includes GStreamer; GLib (with
GObject and GIO) only platform/sound and platform/desktop (the secret store); libsecret only
platform/desktop; Qt Widgets only platform/gui and platform/desktop.

Usage: check_layers.py [source root]   (default: the src/ folder next to tools/)
"""
import pathlib
import re
import sys

LAYERS = ["platform", "data", "ui", "settings", "library", "audio/recorder", "audio", "visualiser", "shell"]
RANK = {name: i for i, name in enumerate(LAYERS)}
RANK["data"] = RANK["platform"]

# Platform sublayer -> the other sublayers it may include.
PLATFORM_ALLOWED = {"io": set(), "draw": set(), "desktop": set(), "sound": set(), "gui": {"draw"}}

LOCAL = re.compile(r'^\s*#\s*include\s*"([^"]+)"')
# Library headers by the sublayers that may include them; each pattern is matched as
# "<name" followed by ".", "/" or "-" (<glib.h>, <glib/gi18n.h>, <glib-object.h>).
SYSTEM_LIBRARIES = [
    ("GStreamer", re.compile(r'^\s*#\s*include\s*<gst[./-]'), {("platform", "sound")}),
    ("GLib", re.compile(r'^\s*#\s*include\s*<(glib|gio|gobject|gmodule)[./-]'),
     {("platform", "sound"), ("platform", "desktop")}),
    ("libsecret", re.compile(r'^\s*#\s*include\s*<libsecret[./-]'), {("platform", "desktop")}),
]
QT_INCLUDE = re.compile(r'^\s*#\s*include\s*<(?:(QtWidgets)/)?(\w+)>')
WIDGETS_USERS = {("platform", "gui"), ("platform", "desktop")}


def widgets_headers():
    """The class headers Qt Widgets installs (QWidget, QPushButton, ...), by name."""
    names = set()
    for folder in pathlib.Path("/usr/include").glob("**/qt6/QtWidgets"):
        names.update(p.name for p in folder.iterdir() if p.name.startswith("Q") and "." not in p.name)
    return names


WIDGETS_HEADERS = widgets_headers() | {"QtWidgets", "QWidget", "QApplication"}


def includes_widgets(line):
    m = QT_INCLUDE.match(line)
    return bool(m) and (m.group(1) is not None or m.group(2) in WIDGETS_HEADERS)


def layer_of(parts):
    """(layer, platform sublayer or None) of a path relative to src/."""
    if not parts or parts[0] not in RANK:
        return None, None
    if parts[0] == "audio" and len(parts) > 2 and parts[1] == "recorder":
        return "audio/recorder", None
    sub = parts[1] if parts[0] == "platform" and len(parts) > 2 else None
    return parts[0], sub


def system_library_problem(line, layer, sub):
    """The complaint about a library header included outside its sublayers, or None."""
    for name, pattern, users in SYSTEM_LIBRARIES:
        if pattern.match(line) and (layer, sub) not in users:
            where = " and ".join(f"{a}/{b}" for a, b in sorted(users))
            return f"{name} outside {where}: {line.strip()}"
    return None


def problems_in(root, path):
    rel = path.relative_to(root).parts
    layer, sub = layer_of(rel)
    if layer is None:
        return
    for number, line in enumerate(path.read_text(errors="replace").splitlines(), 1):
        where = f"{path.relative_to(root.parent)}:{number}"
        library_problem = system_library_problem(line, layer, sub)
        if library_problem:
            yield f"{where}: {library_problem}"
            continue
        if includes_widgets(line) and (layer, sub) not in WIDGETS_USERS:
            yield f"{where}: Qt Widgets outside platform/gui and platform/desktop: {line.strip()}"
            continue
        m = LOCAL.match(line)
        if not m:
            continue
        target, target_sub = layer_of(tuple(m.group(1).split("/")))
        if target is None:
            continue
        if RANK[target] > RANK[layer]:
            yield f"{where}: {layer} includes {m.group(1)} from the higher layer {target}"
        elif layer == "platform" and target == "platform" and sub and target_sub and target_sub != sub \
                and target_sub not in PLATFORM_ALLOWED.get(sub, set()):
            yield f"{where}: platform/{sub} includes {m.group(1)} from platform/{target_sub}"
        elif layer == "data" and target != "data":
            yield f"{where}: data includes {m.group(1)}"


def main():
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).parent.parent / "src").resolve()
    found = []
    for path in sorted(root.rglob("*")):
        if path.suffix in (".h", ".cpp") and path.is_file():
            found.extend(problems_in(root, path))
    for p in found:
        print(p)
    if found:
        print(f"{len(found)} include(s) against the layer order", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
