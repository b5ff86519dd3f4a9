#!/usr/bin/env bash
# Builds the fuzz targets under fuzz/ with clang (libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer) into build-fuzz/ and runs each for a short while from its
# seed corpus. Without clang it says so and succeeds: the targets need it.
#   scripts/fuzz.sh              every target, VELMORA_FUZZ_SECONDS (20) each
#   scripts/fuzz.sh picture      only the targets named
# A crash, a leak, a sanitizer report or an input that runs past 10 s fails the run;
# the input is kept in build-fuzz/findings/<target>/.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${VELMORA_FUZZ_BUILD_DIR:-$top/build-fuzz}
seconds=${VELMORA_FUZZ_SECONDS:-20}

if ! command -v clang >/dev/null || ! command -v clang++ >/dev/null; then
  echo "fuzz.sh: clang is not installed; no fuzz target was built"
  exit 0
fi

# Line tables (-g1) are all a finding's stack needs.
CC=clang CXX=clang++ cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELMORA_FUZZ=ON \
  "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG" "-DCMAKE_C_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG" \
  -DVELMORA_SANITIZE=fuzzer-no-link,address,undefined >/dev/null
log=$(mktemp)
trap 'rm -f "$log"' EXIT
if ! cmake --build "$build" --target fuzz_targets -j"${VELMORA_JOBS:-$(nproc)}" -- --no-print-directory >"$log" 2>&1; then
  cat "$log"
  exit 1
fi
grep -E 'warning:|error:' "$log" || true

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for source in "$top"/fuzz/*.cpp; do
    name=$(basename "$source" .cpp)
    [ "$name" = fuzz_support ] || targets+=("$name")
  done
fi

# Sanitizer findings abort with a report; UBSan's too. Leaks of the system libraries
# that Qt and GStreamer keep until exit are not ours.
export ASAN_OPTIONS=${ASAN_OPTIONS:-abort_on_error=1:detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$top/tests/lsan.supp}
export QT_QPA_PLATFORM=offscreen

# One target a core at a time: each still fuzzes for its full time on a core of its own.
run_target() {
  local name=$1 corpus findings="$build/findings/$1"
  corpus=$(mktemp -d)
  mkdir -p "$findings"
  cp -r "$top/fuzz/corpus/$name/." "$corpus/" 2>/dev/null || true
  echo "fuzz $name: ${seconds}s"
  local status=0
  "$build/fuzz/fuzz_$name" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=65536 \
    -artifact_prefix="$findings/" -print_final_stats=0 "$corpus" >"$findings/log" 2>&1 || status=$?
  rm -rf "$corpus"
  return $status
}
jobs=${VELMORA_JOBS:-$(nproc)}
declare -A running=()
failed=()
# Waits for one run to end and notes its target when it failed.
reap() {
  local pid status=0
  wait -n -p pid "${!running[@]}" || status=$?
  if [ $status -ne 0 ]; then
    tail -n 40 "$build/findings/${running[$pid]}/log"
    failed+=("${running[$pid]}")
  fi
  unset "running[$pid]"
}
for name in "${targets[@]}"; do
  [ ${#running[@]} -ge "$jobs" ] && reap
  run_target "$name" &
  running[$!]=$name
done
while [ ${#running[@]} -gt 0 ]; do reap; done

if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzz.sh: findings in: ${failed[*]} (inputs in $build/findings/)"
  exit 1
fi
echo "fuzz.sh: ${#targets[@]} targets ran ${seconds}s each without a finding"
