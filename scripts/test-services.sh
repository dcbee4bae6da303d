#!/usr/bin/env bash
# Starts (or stops) the local services that the tests use beyond the loopback servers that the tests
# start themselves: a private CUPS daemon (own socket, spool and config under the build folder, nothing
# system-wide) with one cups-pdf queue, "QembraPdf", which writes each job as a PDF into the job owner's
# ~/PDF folder. The printing tests skip themselves when it is not running.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${QEMBRA_BUILD_DIR:-$root/build}
cups=$build/cups

cups_running() { [ -f "$cups/pid" ] && kill -0 "$(cat "$cups/pid")" 2>/dev/null; }

start_cups() {
  if ! command -v cupsd >/dev/null || [ ! -x /usr/lib/cups/backend/cups-pdf ]; then
    echo "test-services: no cupsd or cups-pdf, printing tests skip"
    return 0
  fi
  cups_running && return 0
  rm -rf "$cups"
  mkdir -p "$cups"/{etc,spool,cache,state,tmp,log}
  chmod 755 "$cups"
  chmod 1777 "$cups/tmp"
  cat >"$cups/etc/cupsd.conf" <<CONF
Listen $cups/cups.sock
LogLevel warn
WebInterface No
Browsing No
<Location />
  Order allow,deny
  Allow all
</Location>
<Location /admin>
  Order allow,deny
  Allow all
</Location>
<Policy default>
  JobPrivateAccess default
  JobPrivateValues default
  SubscriptionPrivateAccess default
  SubscriptionPrivateValues default
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
CONF
  cat >"$cups/etc/cups-files.conf" <<CONF
ServerRoot $cups/etc
RequestRoot $cups/spool
CacheDir $cups/cache
StateDir $cups/state
TempDir $cups/tmp
ErrorLog $cups/log/error_log
AccessLog $cups/log/access_log
PageLog $cups/log/page_log
FileDevice Yes
SystemGroup root
CONF
  cupsd -f -c "$cups/etc/cupsd.conf" -s "$cups/etc/cups-files.conf" >"$cups/log/stdout" 2>&1 &
  echo $! >"$cups/pid"
  for _ in $(seq 50); do [ -S "$cups/cups.sock" ] && break; sleep 0.1; done
  if ! CUPS_SERVER=$cups/cups.sock lpadmin -p QembraPdf -E -v cups-pdf:/ -P /usr/share/ppd/cups-pdf/CUPS-PDF_noopt.ppd 2>/dev/null \
     || ! CUPS_SERVER=$cups/cups.sock lpadmin -d QembraPdf; then
    echo "test-services: CUPS did not start, printing tests skip"
    stop_cups
  fi
}

stop_cups() {
  cups_running && kill "$(cat "$cups/pid")" 2>/dev/null || true
  rm -f "$cups/pid"
}

case "${1:-}" in
  start) start_cups ;;
  stop) stop_cups ;;
  *) echo "usage: $0 start|stop" >&2; exit 2 ;;
esac
