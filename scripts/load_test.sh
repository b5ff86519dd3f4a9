#!/usr/bin/env bash
# A developer's check that the suite passes on a busy machine (CI does not run it).
# Runs the whole suite RUNS times (default 5) beside a CPU burner on every core, then
# each test program once as one whole process (no burner), and prints the count of runs
# and failures. Build first (scripts/build.sh); VELMORA_BUILD_DIR picks the build.
#
#   scripts/load_test.sh [RUNS] [ctest arguments...]
#
# Extra arguments go to ctest, e.g. `scripts/load_test.sh 20 -R 'LiveStation|PickRequesters'`
# runs just those 20 times; VELMORA_WHOLE=0 leaves out the whole-process runs.
# The burner is stress-ng when installed (apt-get install stress-ng), else shell loops.
set -uo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${VELMORA_BUILD_DIR:-$top/build}
runs=${1:-5}
shift $(($# > 0 ? 1 : 0))
cores=$(nproc)
logs=$(mktemp -d /tmp/velmora-load.XXXXXX)
[ -d "$build/tests" ] || { echo "no build in $build: run scripts/build.sh first" >&2; exit 2; }

burners=()
start_burner() {
  if command -v stress-ng >/dev/null; then
    stress-ng --cpu "$cores" --quiet &
    burners+=($!)
  else
    for _ in $(seq 1 "$cores"); do
      (while :; do :; done) &
      burners+=($!)
    done
  fi
}
stop_burner() {
  [ ${#burners[@]} -eq 0 ] && return
  kill "${burners[@]}" 2>/dev/null
  wait "${burners[@]}" 2>/dev/null
  burners=()
}
trap stop_burner EXIT
trap 'exit 130' INT TERM

failed_runs=0
for run in $(seq 1 "$runs"); do
  start_burner
  (cd "$build" && ctest -j"$cores" --timeout 600 --output-on-failure "$@") >"$logs/run$run.log" 2>&1
  status=$?
  stop_burner
  if [ $status -ne 0 ]; then
    failed_runs=$((failed_runs + 1))
    echo "run $run/$runs failed ($logs/run$run.log):"
    sed -n '/The following tests FAILED/,$p' "$logs/run$run.log" | grep -E '^\s+[0-9]+ - ' || tail -3 "$logs/run$run.log"
  else
    echo "run $run/$runs passed: $(grep -E 'tests passed' "$logs/run$run.log")"
  fi
done

programs=0
failed_programs=0
if [ "${VELMORA_WHOLE:-1}" != 0 ]; then
  # Each program as one process, from its own folder as ctest starts it.
  while IFS= read -r program; do
    programs=$((programs + 1))
    name=$(basename "$program")
    if (cd "$(dirname "$program")" && timeout 3600 "./$name") >"$logs/$name.log" 2>&1; then
      echo "whole $name passed"
    else
      failed_programs=$((failed_programs + 1))
      echo "whole $name failed ($logs/$name.log):"
      grep -E '^\[  FAILED  \] [^ ]+\.[^ ]+' "$logs/$name.log" | sort -u || tail -3 "$logs/$name.log"
    fi
  done < <(find "$build/tests" -type f -perm -u+x -name 'test_*' | sort)
fi

echo "loaded runs: $runs, failed: $failed_runs; whole programs: $programs, failed: $failed_programs (logs in $logs)"
[ $failed_runs -eq 0 ] && [ $failed_programs -eq 0 ]
