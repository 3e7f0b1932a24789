#!/usr/bin/env bash
# Runs a built program on a virtual X display (Xvfb) with nothing else on it and saves the
# display, cut to the program's window, as a PNG.
#   scripts/grab_window.sh PROGRAM GRABBER OUT.png
set -euo pipefail
program=$1 grabber=$2 out=$3
mkdir -p "$(dirname "$out")"
xvfb-run -a -s "-screen 0 1024x768x24 -dpi 96" bash -c '
  "$1" & app=$!
  sleep 3
  "$2" "$3"; rc=$?
  kill $app 2>/dev/null || true
  wait $app 2>/dev/null || true
  exit $rc
' _ "$program" "$grabber" "$out"
test -s "$out"
