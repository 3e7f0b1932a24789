#!/usr/bin/env bash
# Runs a command on a desktop of its own, as a laptop user's looks to a program: a virtual X
# screen (Xvfb) of the given size on a free display number, the logical resolution in Xft.dpi
# (where Qt reads it, as the desktop's scaling setting writes it), and the openbox window manager,
# which frames every window with a title bar and keeps a taskbar's strip free at the foot of
# the screen.
#   scripts/desktop_session.sh WIDTHxHEIGHT DPI TASKBAR_PIXELS COMMAND [ARGS...]
# The command finds the display in DISPLAY; it should wait for the window manager itself
# (_NET_SUPPORTING_WM_CHECK on the root window) before it relies on frames.
set -euo pipefail
if [ $# -lt 4 ]; then
  echo "usage: $0 WIDTHxHEIGHT DPI TASKBAR_PIXELS COMMAND [ARGS...]" >&2
  exit 2
fi
size=$1 dpi=$2 taskbar=$3
shift 3
for tool in Xvfb xrdb openbox; do
  command -v "$tool" >/dev/null || { echo "$0: $tool is not installed (scripts/deps.sh)" >&2; exit 1; }
done

work=$(mktemp -d)
xvfb='' wm=''
# shellcheck disable=SC2317  # run by the trap
cleanup() {
  [ -n "$wm" ] && kill "$wm" 2>/dev/null && wait "$wm" 2>/dev/null
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null && wait "$xvfb" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

# -displayfd: the server takes a free display number and writes it, so that runs in parallel
# never meet. -noreset: the resources set below stay when their client leaves.
Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp -noreset 3>"$work/display" \
  >"$work/xvfb.log" 2>&1 &
xvfb=$!
for _ in $(seq 100); do
  [ -s "$work/display" ] && break
  kill -0 "$xvfb" 2>/dev/null || { cat "$work/xvfb.log" >&2; exit 1; }
  sleep 0.1
done
[ -s "$work/display" ] || { echo "$0: Xvfb did not start" >&2; exit 1; }
display=$(head -n1 "$work/display")
export DISPLAY=":$display"

printf 'Xft.dpi:\t%s\n' "$dpi" | xrdb -nocpp -merge
# The taskbar is the strip openbox keeps free: the screen's available area ends above it.
sed "s#<bottom>0</bottom>#<bottom>${taskbar}</bottom>#" /etc/xdg/openbox/rc.xml >"$work/rc.xml"
grep -q "<bottom>${taskbar}</bottom>" "$work/rc.xml" || { echo "$0: no margins in openbox's rc.xml" >&2; exit 1; }
openbox --config-file "$work/rc.xml" >"$work/openbox.log" 2>&1 &
wm=$!

set +e
"$@"
rc=$?
set -e
exit "$rc"
