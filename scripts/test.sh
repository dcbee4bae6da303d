#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test headless: all of them on Qt's offscreen
# platform (label "offscreen"), and those that show windows once more on private X servers with the xcb
# platform (label "xcb"; each test program starts its own Xvfb).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${QEMBRA_BUILD_DIR:-$root/build}
"$root/scripts/build.sh"
"$root/scripts/test-services.sh" start
trap '"$root/scripts/test-services.sh" stop' EXIT
set -a
. "$("$root/scripts/test-services.sh" env)"
set +a
ctest --test-dir "$build" --output-on-failure --parallel "$(nproc)"
