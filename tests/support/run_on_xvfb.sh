#!/usr/bin/env bash
# Runs one test program on a private X server with Qt's xcb platform, so that tests running side by side
# never share a screen, a focus or a pointer. The server picks a free display and ends with the program.
set -euo pipefail
work=$(mktemp -d)
xvfb=
cleanup() {
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null && wait "$xvfb" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
mkfifo "$work/display"
Xvfb -displayfd 3 -screen 0 1600x1000x24 -noreset -nolisten tcp 3>"$work/display" >/dev/null 2>"$work/xvfb.log" &
xvfb=$!
# Xvfb writes its display number once it accepts clients; an early end closes the pipe empty.
read -r display <"$work/display" || true
if [ -z "${display:-}" ]; then
  echo "Xvfb did not start:" >&2
  cat "$work/xvfb.log" >&2
  exit 1
fi
status=0
DISPLAY=":$display" QT_QPA_PLATFORM=xcb "$@" || status=$?
exit "$status"
