#!/usr/bin/env bash
# The edit-build-test loop, before and after, in one run: the rebuild after touching one core
# .cpp (cmake --build) and the whole suite's wall time (ctest -j6), for a base revision (in a
# throw-away worktree) and for this tree.
#   scripts/bench_build_and_suite.sh [BASE]    BASE: a revision, `git merge-base HEAD main` by default
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
base=${1:-$(git merge-base HEAD main)}
touched=core/glyph/cell_encoding.cpp
export QT_QPA_PLATFORM=offscreen
export CMAKE_CXX_COMPILER_LAUNCHER=${CMAKE_CXX_COMPILER_LAUNCHER:-$(command -v ccache || true)}

seconds() { local start=$SECONDS; "$@" >/dev/null 2>&1 || true; echo $((SECONDS - start)); }
measure() {  # tree build-dir label
  local tree=$1 build=$2 label=$3
  cmake -S "$tree" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build "$build" -j "$(nproc)" >/dev/null
  touch "$tree/$touched"
  local rebuild; rebuild=$(seconds cmake --build "$build" -j "$(nproc)")
  local suite; suite=$(seconds ctest --test-dir "$build" -j6 --timeout 600)
  printf '%-8s one-.cpp rebuild (%s): %3d s   suite wall time: %3d s\n' \
         "$label" "$touched" "$rebuild" "$suite"
}

work=$(mktemp -d)
trap 'git -C "$root" worktree remove --force "$work/base" >/dev/null 2>&1 || true; rm -rf "$work"' EXIT
git worktree add --detach "$work/base" "$base" >/dev/null 2>&1
measure "$work/base" "$work/base-build" before
measure "$root" "$root/build-bench" after
