#!/usr/bin/env bash
# Installs what is missing, builds, and runs the main job.
# - With a display: starts Tavlo204, the window with the live preview.
# - Without one, with a sign on a CH340 adapter: downloads the welcome text, sets the display and
#   the clock through the CLI, in the order of the window's operating steps.
# - Without a display or an adapter: does the same to the virtual sign and prints what it stored.
set -euo pipefail
cd "$(dirname "$0")"
. scripts/deps.sh
tavlo_install_deps

# The tests and benchmarks join the build where their libraries are installed (test.sh installs
# them); the programs need none of them.
test_libraries=(libgtest-dev libgmock-dev libbenchmark-dev)
options=()
[ -n "$(tavlo_missing_packages test_libraries)" ] && options=(-DTAVLO_BUILD_TESTS=OFF -DTAVLO_BUILD_BENCH=OFF)
cmake --preset dev "${options[@]}" >/dev/null
bin=build/bin
text="欢迎光临！"

if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] && [ -z "${CI:-}" ]; then
  cmake --build build -j "$(nproc)" --target Tavlo204
  echo "Starting Tavlo204."
  exec "$bin/Tavlo204"
fi

cmake --build build -j "$(nproc)" --target tavlo tavlo-sign-sim
# The first CH340 (WCH vendor 1a86) among the USB serial devices: the tty's USB device, two levels
# above its port, carries the vendor.
adapter=""
for tty in /sys/class/tty/ttyUSB*; do
  [ -e "$tty/device" ] || continue
  vendor=$(cat "$(readlink -f "$tty/device")/../../idVendor" 2>/dev/null || true)
  if [ "$vendor" = "1a86" ]; then adapter=/dev/$(basename "$tty"); break; fi
done
if [ -n "$adapter" ]; then
  echo "No display; adapter found at $adapter: sending \"$text\", then display settings and clock."
  "$bin/tavlo" send --port "$adapter" "$text"
  "$bin/tavlo" settings --port "$adapter"
  exec "$bin/tavlo" clock --port "$adapter"
fi

echo "No display and no adapter: using the virtual sign."
log=$(mktemp)
summary=$(mktemp)
"$bin/tavlo-sign-sim" --png build/sign.png >"$log" 2>"$summary" &
sim=$!
trap 'kill $sim 2>/dev/null || true; rm -f "$log" "$summary"' EXIT
for _ in $(seq 50); do [ -s "$log" ] && break; sleep 0.1; done
port=$(head -n 1 "$log")
echo "Virtual sign on $port"
"$bin/tavlo" send --port "$port" "$text"
"$bin/tavlo" settings --port "$port"
"$bin/tavlo" clock --port "$port"
kill -TERM $sim
wait $sim || true
echo "--- frames the sign received"
tail -n +2 "$log"
echo "--- what the sign holds"
cat "$summary"
echo "(the glyph store is drawn in build/sign.png)"
