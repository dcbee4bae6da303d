#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test headless.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${QEMBRA_BUILD_DIR:-$root/build}
"$root/scripts/build.sh"
"$root/scripts/test-services.sh" start
trap '"$root/scripts/test-services.sh" stop' EXIT
set -a
. "$("$root/scripts/test-services.sh" env)"
set +a
export QT_QPA_PLATFORM=offscreen
ctest --test-dir "$build" --output-on-failure --parallel "$(nproc)"
