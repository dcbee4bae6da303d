#!/usr/bin/env bash
# Configures and builds Qembra into build/ (Release with debug info); extra arguments go to cmake --build.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${QEMBRA_BUILD_DIR:-$root/build}
"$root/scripts/install-deps.sh"
# Configured once: ninja itself runs cmake again when a CMake file or a globbed folder changes. A new compiler
# warning fails this build. clang with precompiled headers takes well under half GCC's processor time. A folder
# configured for another compiler is emptied first: everything compiles again anyway, and AUTOMOC's output of the
# old configuration would stay.
compiler=clang++-14
if [ -f "$build/CMakeCache.txt" ] && ! grep -q "^CMAKE_CXX_COMPILER:[A-Z]*=.*/$compiler\$" "$build/CMakeCache.txt"; then
  rm -rf "$build"
fi
if [ ! -f "$build/build.ninja" ] || ! grep -q '^QEMBRA_WARNINGS_AS_ERRORS:BOOL=ON$' "$build/CMakeCache.txt"; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=$compiler \
        -DQEMBRA_WARNINGS_AS_ERRORS=ON >/dev/null
fi
cmake --build "$build" --parallel "$(nproc)" "$@"
