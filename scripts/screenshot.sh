#!/usr/bin/env bash
# Takes a picture of the Tavlo204 window as it opens: the program runs on a virtual X display
# (Xvfb) with nothing else on it, and the display is saved as a PNG cut to the window.
#   scripts/screenshot.sh [OUT.png]      (default build/tavlo204.png)
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:-build/tavlo204.png}
cmake -S . -B build -G Ninja >/dev/null
cmake --build build --target Tavlo204 tavlo-grab-screen >/dev/null

xvfb-run -a -s "-screen 0 1024x768x24 -dpi 96" bash -c '
  "$1" & app=$!
  sleep 3
  "$2" "$3"; rc=$?
  kill $app 2>/dev/null || true
  wait $app 2>/dev/null || true
  exit $rc
' _ build/bin/Tavlo204 build/bin/tavlo-grab-screen "$out"
echo "Saved $out"
