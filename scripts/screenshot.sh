#!/usr/bin/env bash
# Takes a picture of an edition's window as it opens, under Xvfb.
#   scripts/screenshot.sh [Tavlo204|Tavlo203] [OUT.png]   (default Tavlo204, build/<program>.png
#                                                           in lower case)
#   scripts/screenshot.sh OUT.png                          (Tavlo204)
set -euo pipefail
cd "$(dirname "$0")/.."
program=Tavlo204
case ${1:-} in
  Tavlo204|Tavlo203) program=$1; shift ;;
  ""|*.png) ;;
  *) echo "usage: $0 [Tavlo204|Tavlo203] [OUT.png]" >&2; exit 2 ;;
esac
out=${1:-build/${program,,}.png}
cmake -S . -B build -G Ninja >/dev/null
# Tavlo203 brings its font files with it: they are built beside it.
cmake --build build --target "$program" tavlo-grab-screen >/dev/null
scripts/grab_window.sh "build/bin/$program" build/bin/tavlo-grab-screen "$out"
echo "Saved $out"
