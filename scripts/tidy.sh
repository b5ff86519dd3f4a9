#!/usr/bin/env bash
# Runs clang-tidy with the repository's .clang-tidy; fails on any finding.
#   scripts/tidy.sh            the sources changed since the tree was last found clean
#   scripts/tidy.sh --all      the whole tree; when it is clean, records the tree's file ids
#                              in tools/tidy_clean_at (commit that file)
# tools/tidy_clean_at names the commit found clean, then holds "<blob id> <path>" for each
# source and header of that tree and for .clang-tidy, so that any clone, a shallow one
# too, compares its own files with it without history: a source whose id differs or is
# not listed is checked, and so is the source beside a changed header; a changed
# .clang-tidy checks everything.
# Needs a configured build folder ($VELMORA_BUILD_DIR, default build/) for its
# compile_commands.json and generated sources.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
build=${VELMORA_BUILD_DIR:-$top/build}
jobs=${VELMORA_JOBS:-$(nproc)}
mark=tools/tidy_clean_at

# "<blob id> <path>" of every file the mark covers, as the index holds them.
tree_ids() {
  git ls-files -s -- .clang-tidy 'src/*.cpp' 'src/*.h' 'tests/*.cpp' 'tests/*.h' 'bench/*.cpp' 'bench/*.h' \
    ':!:tests/fixtures/**' | awk -F'\t' '{ split($1, f, " "); print f[2] " " $2 }'
}
all_sources() { tree_ids | awk '{ print $2 }' | grep -E '^(src|tests|bench)/.*\.cpp$'; }

if [ "${1:-}" = "--all" ]; then
  files=$(all_sources)
else
  # Files whose id is not the one found clean (new ones included); deleted ones are gone.
  changed=$(tree_ids | grep -vxF -f <(tail -n +2 "$mark") | awk '{ print $2 }' || true)
  if printf '%s\n' "$changed" | grep -qx '.clang-tidy'; then
    echo "clang-tidy: .clang-tidy changed since the mark; checking every tracked source"
    files=$(all_sources)
  else
    files=$(printf '%s\n' "$changed" | grep '\.cpp$'
            printf '%s\n' "$changed" | sed -n 's/\.h$/.cpp/p' | while read -r f; do [ -f "$f" ] && echo "$f"; done)
    files=$(printf '%s\n' "$files" | sort -u | sed '/^$/d')
  fi
fi
# Only sources the build compiles: a benchmark whose library is missing is not in the database.
files=$(printf '%s\n' "$files" | while read -r f; do grep -q "\"file\": \"$top/$f\"" "$build/compile_commands.json" && echo "$f"; done || true)
if [ -z "$files" ]; then
  echo "clang-tidy: no changed source to check"
  exit 0
fi
echo "clang-tidy: $(printf '%s\n' "$files" | wc -l) file(s)"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The build's precompiled headers are GCC's, which clang cannot read: the checks see the
# commands without them, as a build without precompiled headers compiles each file, the
# test printers forced in where they lead the precompiled headers.
python3 - "$build/compile_commands.json" "$work/compile_commands.json" <<'PY'
import json, re, sys
entries = json.load(open(sys.argv[1]))
for entry in entries:
    pch = re.search(r" -Winvalid-pch -include (\S+/cmake_pch\.hxx)", entry["command"])
    if pch:
        printers = re.search(r'#include "(\S+/qt_printers\.h)"', open(pch.group(1)).read())
        entry["command"] = entry["command"].replace(pch.group(0), " -include " + printers.group(1) if printers else "")
json.dump(entries, open(sys.argv[2], "w"), indent=0)
PY
status=0
printf '%s\n' "$files" | sed "s#^#$top/#" |
  xargs -P "$jobs" -n 4 clang-tidy -quiet -p "$work" >"$work/log" 2>"$work/errors" || status=$?
if grep -E '^[^ ].*:[0-9]+:[0-9]+: (warning|error):' "$work/log" >/dev/null; then
  grep -E -A3 '^[^ ].*:[0-9]+:[0-9]+: (warning|error):' "$work/log" | sed "s#^$top/##"
  echo "clang-tidy: $(grep -cE '^[^ ].*:[0-9]+:[0-9]+: (warning|error):' "$work/log") finding(s)" >&2
  exit 1
fi
# A file clang could not compile is not clean, whatever the findings say.
if [ $status -ne 0 ]; then
  grep -E 'error' "$work/log" "$work/errors" | sed "s#$top/##g" | head -n 40
  echo "clang-tidy: some files could not be checked" >&2
  exit 1
fi
if [ "${1:-}" = "--all" ]; then
  { git rev-parse HEAD; tree_ids; } >"$mark"
fi
echo "clang-tidy: clean"
