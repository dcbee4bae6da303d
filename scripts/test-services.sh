#!/usr/bin/env bash
# Starts (or stops) the local services that the tests use. The loopback HTTP servers are started by
# the tests themselves; this starts a private D-Bus session with gnome-keyring's Secret Service (an
# unlocked keyring in a throw-away folder) for the login-token tests, and a private CUPS daemon (own
# socket, spool and configuration in the same folder) with cups-pdf queues, which write each job as a PDF into
# the job owner's ~/PDF, for the printing tests: "QembraPdf" on A4 and queues that act like label printers, each
# with a PPD whose only medium is one label size (or one roll width) without margins, named, given and coloured as
# label printers' PPDs variously are. Qt reads a queue's PPD
# through the address the daemon reports for it, so the daemon also listens on a free loopback port. `start` writes the variables the
# tests need to "$state/env", which scripts/test.sh reads; without them the token tests take the
# session-only road and the printing tests skip.
set -euo pipefail
state=${QEMBRA_TEST_SERVICES_DIR:-${TMPDIR:-/tmp}/qembra-test-services-$(id -u)}

stop_services() {
  local pid
  for name in keyring dbus cupsd; do
    if [ -f "$state/$name.pid" ]; then
      pid=$(cat "$state/$name.pid")
      kill "$pid" 2>/dev/null || true
      # cupsd writes its state files while it stops: wait, so the folder can go.
      for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    fi
  done
  rm -rf "$state"
}

secret_service_answers() {
  DBUS_SESSION_BUS_ADDRESS=$1 dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
    org.freedesktop.DBus.NameHasOwner string:org.freedesktop.secrets 2>/dev/null | grep -q "boolean true"
}

start_secret_service() {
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
      printf 'DBUS_SESSION_BUS_ADDRESS=%q\n' "$address" >>"$state/env"
      return 0
    fi
    sleep 0.2
  done
  echo "[test-services] the Secret Service did not start: token tests use the session-only road" >&2
  for name in keyring dbus; do
    [ -f "$state/$name.pid" ] && kill "$(cat "$state/$name.pid")" 2>/dev/null || true
    rm -f "$state/$name.pid"
  done
}

# A cups-pdf PPD whose only medium is W × H mm without margins, given in points with DECIMALS decimals (0: whole
# points) under the size name NAME, printed at DPI dots per inch as a label printer's driver declares, by a colour
# or a grey device; OTHER says which other sizes the printer takes: "none", "any" (sizes of the page's own), "roll"
# (any length up to 3000 mm at its width, the width in the PPD's own decimals as its range's both bounds), "rollN"
# (the same up to N mm), or "only" (sizes of the page's own and no fixed size: W, H and NAME are unused).
write_label_ppd() {
  local name=$1 width=$2 height=$3 dpi=$4 decimals=$5 device=$6 other=$7
  awk -v name="$name" -v wmm="$width" -v hmm="$height" -v dpi="$dpi" -v decimals="$decimals" -v device="$device" \
      -v other="$other" '
    BEGIN { w = sprintf("%." decimals "f", wmm * 72 / 25.4); h = sprintf("%." decimals "f", hmm * 72 / 25.4)
            size = "\"<</PageSize[" w " " h "]/ImagingBBox null>>setpagedevice\""
            roll = other ~ /^roll/; custom = other != "none"; only = other == "only"
            longest = sprintf("%.2f", (other == "roll" ? 3000 : substr(other, 5) + 0) * 72 / 25.4)
            if (only) size = "" }
    /^\*(ModelName|ShortNickName|NickName):/ { sub(/".*"/, "\"Qembra test label " name "\"") }
    device == "grey" && /^\*ColorDevice:/ { print "*ColorDevice: False"; next }
    device == "grey" && /^\*DefaultColorSpace:/ { print "*DefaultColorSpace: Gray"; next }
    /^\*VariablePaperSize:/ { print "*VariablePaperSize: " (custom ? "True" : "False"); next }
    /^\*ParamCustomPageSize Width:/ { if (roll) print "*ParamCustomPageSize Width: 1 points " w " " w; else if (custom) print; next }
    /^\*ParamCustomPageSize Height:/ { if (roll) print "*ParamCustomPageSize Height: 2 points 28.35 " longest; else if (custom) print; next }
    /^\*(MaxMediaWidth|MaxMediaHeight|NonUIOrderDependency|ParamCustomPageSize)/ { if (custom) print; next }
    /^\*CustomPageSize/ { inCustom = 1 }
    inCustom { if (custom) print; if (/^\*End/) inCustom = 0; next }
    /^\*DefaultResolution:/ { print "*DefaultResolution: " dpi "dpi"
      print "*Resolution " dpi "dpi/" dpi " DPI: \"<</HWResolution[" dpi " " dpi "]>>setpagedevice\""; next }
    /^\*Resolution / { next }
    /^\*OpenUI \*Page(Size|Region)/ { key = $2; sub(/^\*/, "", key); sub(/[:\/].*/, "", key)
      print; print "*OrderDependency: 100 AnySetup *" key; print "*Default" key ": " (only ? "Custom" : name)
      if (!only) print "*" key " " name "/" name ": " size
      inUi = 1; next }
    inUi { if (/^\*CloseUI/) { inUi = 0; print }; next }
    /^\*DefaultImageableArea:/ { if (only) next; print "*DefaultImageableArea: " name; print "*ImageableArea " name "/" name ": \"0 0 " w " " h "\""; next }
    /^\*DefaultPaperDimension:/ { if (only) next; print "*DefaultPaperDimension: " name; print "*PaperDimension " name "/" name ": \"" w " " h "\""; next }
    /^\*(ImageableArea|PaperDimension) / { next }
    { print }' /usr/share/ppd/cups-pdf/CUPS-PDF_noopt.ppd
}

start_cups() {
  local cups=$state/cups
  if ! command -v cupsd >/dev/null || [ ! -x /usr/lib/cups/backend/cups-pdf ]; then
    echo "[test-services] no cupsd or cups-pdf backend: printing tests skip" >&2
    return 0
  fi
  mkdir -p "$cups"/{etc,spool,cache,state,tmp,log}
  chmod 755 "$state" "$cups"
  chmod 1777 "$cups/tmp" # filters run as the lp user
  local port
  port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
  cat >"$cups/etc/cupsd.conf" <<CONF
Listen $cups/cups.sock
Listen 127.0.0.1:$port
LogLevel warn
# The job as sent stays in the spool after it printed, for the tests that run it through CUPS's raster filters.
PreserveJobFiles Yes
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
SystemGroup root
CONF
  cupsd -f -c "$cups/etc/cupsd.conf" -s "$cups/etc/cups-files.conf" >"$cups/log/stdout" 2>&1 &
  echo $! >"$state/cupsd.pid"
  for _ in $(seq 50); do [ -S "$cups/cups.sock" ] && break; sleep 0.1; done
  if add_cups_queues "$cups"; then
    printf 'QEMBRA_CUPS_DIR=%q\n' "$cups" >>"$state/env"
    return 0
  fi
  echo "[test-services] CUPS did not start: printing tests skip" >&2
  kill "$(cat "$state/cupsd.pid")" 2>/dev/null || true
  rm -f "$state/cupsd.pid"
}

add_cups_queues() {
  local cups=$1 queue name width height dpi decimals device other
  export CUPS_SERVER=$cups/cups.sock
  lpadmin -p QembraPdf -E -v cups-pdf:/ -P /usr/share/ppd/cups-pdf/CUPS-PDF_noopt.ppd 2>/dev/null || return 1
  lpadmin -d QembraPdf || return 1
  mkdir -p "$cups/ppd"
  # Label printers' PPDs name their sizes as they like (as PWG names them, "w283h425", or "100x150mm"), give them
  # in whole points or with decimals, and come from colour or grey devices. Their names sort before "QembraTray",
  # the queues app_test_long_printer_list adds at the end of the list.
  while read -r queue name width height dpi decimals device other; do
    write_label_ppd "$name" "$width" "$height" "$dpi" "$decimals" "$device" "$other" >"$cups/ppd/$queue.ppd"
    lpadmin -p "$queue" -E -v cups-pdf:/ -P "$cups/ppd/$queue.ppd" 2>/dev/null || return 1
  done <<QUEUES
QembraLabel40x30 40x30mm 40 30 203 2 colour none
QembraLabel60x40 60x40mm 60 40 300 2 colour none
QembraLabel100x150 100x150mm 100 150 203 2 colour none
QembraRoll56 56mmRoll 56 300 203 2 colour roll
QembraStrip82x30 82x30mm 82 30 203 2 colour none
QembraRoll56x30 56x30mmRoll 56 30 203 2 colour roll
QembraRoll56Short 56mmRoll 56 300 203 2 colour roll500
QembraPwg100x150 w283h425 100 150 203 0 grey none
QembraPwg60x40 w170h113 60 40 300 3 colour any
QembraGrey100x150 100x150mm 100 150 300 3 grey any
QembraPoints50x30 50x30mm 50 30 203 0 colour any
QembraFine60x40 60x40mm 60 40 360 2 colour none
QembraFine100x150 100x150mm 100 150 600 3 grey none
QembraFine720 60x40mm 60 40 720 2 grey none
QembraCustom300 Custom 0 0 300 2 grey only
QUEUES
}

start_services() {
  stop_services
  mkdir -p "$state/data" "$state/runtime"
  chmod 700 "$state/runtime"
  : >"$state/env"
  start_secret_service
  start_cups
}

case "${1:-}" in
  start) start_services ;;
  stop) stop_services ;;
  env) echo "$state/env" ;;
  *) echo "usage: $0 start|stop|env" >&2; exit 2 ;;
esac
