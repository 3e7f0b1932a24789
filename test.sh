#!/usr/bin/env bash
# Installs what is missing, builds, runs the whole suite, then runs it once more in a build with
# AddressSanitizer and UndefinedBehaviorSanitizer. Each stage is announced; when one fails, the
# script says which, and which stages did not run.
# The builds are the CMake presets "dev" (build/) and "asan" (build-asan/).
# The suite runs in two locales: the dev build in C, the sanitizer build (built and run) in
# zh_CN.UTF-8, the locale of the programs' users, where fontconfig gives the fonts Chinese names
# and glibc's error texts are Chinese. LC_ALL is set, since it is the one variable that holds
# against a tool that sets LC_CTYPE. Tests whose subject is the locale run the programs in each
# locale themselves (C, C.UTF-8, zh_CN.UTF-8, zh_TW.UTF-8, en_US.UTF-8), in both runs.
set -euo pipefail
cd "$(dirname "$0")"

stages=("install packages and locales" "build" "tests (C)" "sanitizer build (zh_CN.UTF-8)"
  "tests under the sanitizers (zh_CN.UTF-8)" "fuzzing")
stage=-1

begin() {
  stage=$((stage + 1))
  echo "== [$((stage + 1))/${#stages[@]}] ${stages[$stage]}"
}

# On every exit: the runtime folder goes; after a failure, which stage it was and what was left.
runtime_dir=""
finish() {
  local rc=$?
  [ -n "$runtime_dir" ] && rm -rf "$runtime_dir"
  if [ "$rc" -ne 0 ] && [ "$stage" -ge 0 ]; then
    echo "test.sh: stage \"${stages[$stage]}\" failed (exit $rc)." >&2
    local left=("${stages[@]:$((stage + 1))}")
    if [ "${#left[@]}" -gt 0 ]; then
      printf 'test.sh: not run:' >&2
      printf ' "%s"' "${left[@]}" >&2
      echo >&2
    fi
  elif [ "$rc" -eq 0 ]; then
    echo "test.sh: all ${#stages[@]} stages passed."
  fi
}
trap finish EXIT

begin
. scripts/deps.sh
tavlo_install_deps tests
tavlo_generate_locales

# TAVLO_JOBS limits the parallel jobs on a shared machine.
jobs=${TAVLO_JOBS:-$(nproc)}
export QT_QPA_PLATFORM=offscreen
# Qt keeps its runtime files in XDG_RUNTIME_DIR (a private folder, mode 0700); a login session
# has one, a root shell or a CI job often not.
if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
  runtime_dir=$(mktemp -d "${TMPDIR:-/tmp}/tavlo-runtime.XXXXXX")
  chmod 0700 "$runtime_dir"
  export XDG_RUNTIME_DIR=$runtime_dir
fi

begin
cmake --preset dev >/dev/null
cmake --build --preset dev -j "$jobs"

begin
LANG=C LC_ALL=C ctest --preset dev -j "$jobs"

begin
export LANG=zh_CN.UTF-8 LC_ALL=zh_CN.UTF-8
cmake --preset asan >/dev/null
cmake --build --preset asan -j "$jobs"

begin
ctest --preset asan -j "$jobs"

# Each fuzz target (fuzz/) for TAVLO_FUZZ_SECONDS (15 s unless set), from its seed corpus; what
# it finds new stays in build-fuzz/, the tree's corpus is only read. A crash leaves its input in
# build-fuzz/ and fails the stage.
begin
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$jobs"
for target in fuzz/corpus/*/; do
  name=$(basename "$target")
  mkdir -p "build-fuzz/corpus/$name"
  echo "-- $name for ${TAVLO_FUZZ_SECONDS:-15} s"
  (cd build-fuzz && "bin/$name" -max_total_time="${TAVLO_FUZZ_SECONDS:-15}" -timeout=30 \
    -print_final_stats=1 "corpus/$name" "../$target" 2>&1 | tail -n 12)
done
