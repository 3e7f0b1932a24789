#!/usr/bin/env bash
# Installs what is missing, builds, and runs the main job: with a sign on a CH340 adapter it sets
# the sign's clock; with no adapter it starts the virtual sign, sends it the start-up display
# settings and the clock, and prints what the sign now holds.
set -euo pipefail
cd "$(dirname "$0")"
. scripts/deps.sh
tavlo_install_deps

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(nproc)" --target tavlo tavlo-sign-sim
bin=build/bin

adapter=$(ls /dev/ttyUSB* 2>/dev/null | head -n 1 || true)
if [ -n "$adapter" ]; then
  echo "Adapter found at $adapter: setting the sign's clock."
  exec "$bin/tavlo" clock --port "$adapter"
fi

echo "No adapter found: using the virtual sign."
log=$(mktemp)
summary=$(mktemp)
"$bin/tavlo-sign-sim" --png build/sign.png >"$log" 2>"$summary" &
sim=$!
trap 'kill $sim 2>/dev/null || true; rm -f "$log" "$summary"' EXIT
for _ in $(seq 50); do [ -s "$log" ] && break; sleep 0.1; done
port=$(head -n 1 "$log")
echo "Virtual sign on $port"
"$bin/tavlo" settings --port "$port"
"$bin/tavlo" clock --port "$port"
kill -TERM $sim
wait $sim || true
echo "--- frames the sign received"
tail -n +2 "$log"
echo "--- what the sign holds"
cat "$summary"
echo "(the glyph store is drawn in build/sign.png)"
