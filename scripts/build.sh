#!/usr/bin/env bash
# Configures and builds Qembra into build/ (Release with debug info); extra arguments go to cmake --build.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${QEMBRA_BUILD_DIR:-$root/build}
"$root/scripts/install-deps.sh"
# Configured once: ninja itself runs cmake again when a CMake file or a globbed folder changes. A new compiler
# warning fails this build.
if [ ! -f "$build/build.ninja" ] || ! grep -q '^QEMBRA_WARNINGS_AS_ERRORS:BOOL=ON$' "$build/CMakeCache.txt"; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQEMBRA_WARNINGS_AS_ERRORS=ON >/dev/null
fi
cmake --build "$build" --parallel "$(nproc)" "$@"
