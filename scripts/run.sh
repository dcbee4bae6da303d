#!/usr/bin/env bash
# Installs what is missing, builds and starts Qembra; arguments (".qbl" files) are passed to the program.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${QEMBRA_BUILD_DIR:-$root/build}
"$root/scripts/build.sh" --target qembra
exec "$build/src/qembra" "$@"
