#!/usr/bin/env bash
# Fails when a tracked C++ source is off the repository's .clang-format (fixtures aside:
# they are inputs of tests, kept byte for byte). With --fix, formats them in place.
set -euo pipefail
cd "$(dirname "$0")/.."
mode=(--dry-run --Werror)
[ "${1:-}" = "--fix" ] && mode=(-i)
git ls-files -z -- '*.cpp' '*.h' ':!:tests/fixtures/**' | xargs -0 clang-format "${mode[@]}"
