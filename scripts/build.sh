#!/usr/bin/env bash
# Configures and builds Qembra into build/ (Release with debug info); extra arguments go to cmake --build.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${QEMBRA_BUILD_DIR:-$root/build}
"$root/scripts/install-deps.sh"
# Configured once: ninja itself runs cmake again when a CMake file or a globbed folder changes.
[ -f "$build/build.ninja" ] || cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --parallel "$(nproc)" "$@"
