#!/usr/bin/env bash
# Runs clang-tidy with the repository's .clang-tidy; fails on any finding.
#   scripts/tidy.sh            the sources changed since the commit in tools/tidy_clean_at
#                              (every tracked source when that commit is not in the clone)
#   scripts/tidy.sh --all      the whole tree (about 36 minutes at three jobs); when it is
#                              clean, records HEAD in tools/tidy_clean_at (commit that file)
# Needs a configured build folder ($VELMORA_BUILD_DIR, default build/) for its
# compile_commands.json and generated sources.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
build=${VELMORA_BUILD_DIR:-$top/build}
jobs=${VELMORA_JOBS:-$(nproc)}
base_file=tools/tidy_clean_at

all_sources() { git ls-files -- 'src/*.cpp' 'tests/*.cpp' 'bench/*.cpp' ':!:tests/fixtures/**'; }
base=$(cat "$base_file")
if [ "${1:-}" = "--all" ]; then
  files=$(all_sources)
elif ! git cat-file -e "$base^{commit}" 2>/dev/null; then
  # A shallow clone has no history to compare with: every tracked source is checked.
  echo "clang-tidy: $base is not in this clone; checking every tracked source"
  files=$(all_sources)
else
  # Files added, copied, modified or renamed since the clean commit; deleted ones are gone.
  files=$(git diff --name-only --diff-filter=ACMR "$base" HEAD -- 'src/*.cpp' 'tests/*.cpp' 'bench/*.cpp' \
            ':!:tests/fixtures/**'
          git diff --name-only --diff-filter=ACMR "$base" HEAD -- 'src/*.h' 'tests/*.h' 'bench/*.h' |
            sed -n 's/\.h$/.cpp/p' | while read -r f; do [ -f "$f" ] && echo "$f"; done)
  files=$(printf '%s\n' "$files" | sort -u | sed '/^$/d')
fi
# Only sources the build compiles: a benchmark whose library is missing is not in the database.
files=$(printf '%s\n' "$files" | while read -r f; do grep -q "\"file\": \"$top/$f\"" "$build/compile_commands.json" && echo "$f"; done || true)
if [ -z "$files" ]; then
  echo "clang-tidy: no changed source to check"
  exit 0
fi
echo "clang-tidy: $(printf '%s\n' "$files" | wc -l) file(s)"
log=$(mktemp)
trap 'rm -f "$log"' EXIT
printf '%s\n' "$files" | sed "s#^#$top/#" |
  xargs -P "$jobs" -n 4 clang-tidy -quiet -p "$build" >"$log" 2>/dev/null || true
if grep -E '^[^ ].*:[0-9]+:[0-9]+: (warning|error):' "$log" >/dev/null; then
  grep -E -A3 '^[^ ].*:[0-9]+:[0-9]+: (warning|error):' "$log" | sed "s#^$top/##"
  echo "clang-tidy: $(grep -cE '^[^ ].*:[0-9]+:[0-9]+: (warning|error):' "$log") finding(s)" >&2
  exit 1
fi
[ "${1:-}" = "--all" ] && git rev-parse HEAD >"$base_file"
echo "clang-tidy: clean"
