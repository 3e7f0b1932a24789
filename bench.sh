#!/usr/bin/env bash
# Builds and runs every benchmark, printing their figures.
set -euo pipefail
cd "$(dirname "$0")"
. scripts/deps.sh
tavlo_install_deps tests
cmake --preset dev >/dev/null
cmake --build --preset dev -j "$(nproc)"
export QT_QPA_PLATFORM=offscreen
for b in build/bin/bench_*; do
  echo "== $(basename "$b")"
  "$b"
done
# The edit-build-test loop before and after this branch's base (two builds and two suite runs).
echo "== build and suite"
scripts/bench_build_and_suite.sh
