#!/usr/bin/env bash
# Starts (or stops) the local services that the tests use. The loopback HTTP servers are started by
# the tests themselves; this starts a private D-Bus session with gnome-keyring's Secret Service (an
# unlocked keyring in a throw-away folder) for the login-token tests. `start` writes the variables the
# tests need to "$state/env", which scripts/test.sh reads; without them the token tests take the
# session-only road.
set -euo pipefail
state=${QEMBRA_TEST_SERVICES_DIR:-${TMPDIR:-/tmp}/qembra-test-services-$(id -u)}

stop_services() {
  for name in keyring dbus; do
    if [ -f "$state/$name.pid" ]; then
      kill "$(cat "$state/$name.pid")" 2>/dev/null || true
    fi
  done
  rm -rf "$state"
}

secret_service_answers() {
  DBUS_SESSION_BUS_ADDRESS=$1 dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
    org.freedesktop.DBus.NameHasOwner string:org.freedesktop.secrets 2>/dev/null | grep -q "boolean true"
}

start_services() {
  stop_services
  mkdir -p "$state/data" "$state/runtime"
  chmod 700 "$state/runtime"
  : >"$state/env"
  if ! command -v dbus-daemon >/dev/null || ! command -v gnome-keyring-daemon >/dev/null; then
    echo "[test-services] no dbus-daemon or gnome-keyring-daemon: token tests use the session-only road" >&2
    return 0
  fi
  local address pid
  { read -r address; read -r pid; } < <(dbus-daemon --session --fork --address="unix:path=$state/runtime/bus" --print-address=1 --print-pid=1)
  echo "$pid" >"$state/dbus.pid"
  (
    export DBUS_SESSION_BUS_ADDRESS=$address XDG_DATA_HOME=$state/data XDG_RUNTIME_DIR=$state/runtime
    printf 'qembra-test-keyring' | gnome-keyring-daemon --foreground --unlock --components=secrets >/dev/null 2>&1 &
    echo $! >"$state/keyring.pid"
  )
  for _ in $(seq 50); do
    if secret_service_answers "$address"; then
      printf 'DBUS_SESSION_BUS_ADDRESS=%q\n' "$address" >"$state/env"
      return 0
    fi
    sleep 0.2
  done
  echo "[test-services] the Secret Service did not start: token tests use the session-only road" >&2
  stop_services
  mkdir -p "$state"
  : >"$state/env"
}

case "${1:-}" in
  start) start_services ;;
  stop) stop_services ;;
  env) echo "$state/env" ;;
  *) echo "usage: $0 start|stop|env" >&2; exit 2 ;;
esac
