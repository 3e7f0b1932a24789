#!/usr/bin/env bash
# Takes a picture of the Tavlo204 window as it opens, under Xvfb.
#   scripts/screenshot.sh [OUT.png]      (default build/tavlo204.png)
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:-build/tavlo204.png}
cmake -S . -B build -G Ninja >/dev/null
cmake --build build --target Tavlo204 tavlo-grab-screen >/dev/null
scripts/grab_window.sh build/bin/Tavlo204 build/bin/tavlo-grab-screen "$out"
echo "Saved $out"
