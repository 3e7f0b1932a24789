#!/usr/bin/env bash
# The edit-build-test loop, before and after, in one run: the rebuild after touching one core
# .cpp (cmake --build) and the whole suite's wall time (ctest), for a base revision (exported
# with git archive into a throw-away folder, no worktree) and for this tree.
#   scripts/bench_build_and_suite.sh [BASE]    BASE: a revision, `git merge-base HEAD main` by default
#   BENCH_SIDES="before after"                 which of the two to measure (both by default)
#   BENCH_JOBS=8                               parallel build jobs and tests (8 by default)
#   BENCH_WORK=/tmp/...                        where the base tree and its build go (kept, so a
#                                              second run only rebuilds what changed)
#   BENCH_BUILD=build-bench                    this tree's build folder (an existing one is reused)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
base=${1:-$(git merge-base HEAD main)}
sides=${BENCH_SIDES:-before after}
jobs=${BENCH_JOBS:-8}
touched=core/glyph/cell_encoding.cpp
export QT_QPA_PLATFORM=offscreen
export CMAKE_CXX_COMPILER_LAUNCHER=${CMAKE_CXX_COMPILER_LAUNCHER:-$(command -v ccache || true)}

# Runs a command with its output in $work/last.log and prints how many seconds it took.
seconds() { local start=$SECONDS; "$@" >"$work/last.log" 2>&1 || true; echo $((SECONDS - start)); }
measure() {  # tree build-dir label
  local tree=$1 build=$2 label=$3
  cmake -S "$tree" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build "$build" -j "$jobs" >/dev/null
  local tests; tests=$(ctest --test-dir "$build" -N | sed -n 's/^Total Tests: //p')
  local executables; executables=$(find "$build" -maxdepth 3 -type f -perm -u+x -name 'test_*' | wc -l)
  touch "$tree/$touched"
  local rebuild; rebuild=$(seconds cmake --build "$build" -j "$jobs")
  local relinked; relinked=$(grep -c 'Linking CXX executable' "$work/last.log" || true)
  local suite; suite=$(seconds ctest --test-dir "$build" -j "$jobs" --timeout 600)
  local result; result=$(grep -E 'tests passed|tests failed' "$work/last.log" | tail -n 1)
  # And without the Windows compile check, the longest test: the rest of the suite alone.
  local rest; rest=$(seconds ctest --test-dir "$build" -j "$jobs" --timeout 600 -E '^sources_compile_for_windows')
  printf '%-7s one-.cpp rebuild (%s): %4d s, %2d executables linked   suite wall time: %4d s, without the Windows compile check %4d s (%s tests in %s test executables, -j%s: %s)\n' \
         "$label" "$touched" "$rebuild" "$relinked" "$suite" "$rest" "$tests" "$executables" "$jobs" "$result"
}

work=${BENCH_WORK:-/tmp/tavlo-bench-$(git rev-parse --short "$base")}
mkdir -p "$work"
for side in $sides; do
  case $side in
    before)
      if [[ ! -d $work/base ]]; then
        mkdir -p "$work/base"
        git archive "$base" | tar -x -C "$work/base"
      fi
      measure "$work/base" "$work/base-build" before ;;
    after) measure "$root" "$root/${BENCH_BUILD:-build-bench}" after ;;
  esac
done
echo "load average at the end: $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) processors"
