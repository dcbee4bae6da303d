#!/usr/bin/env bash
# Builds Debian 12's own QtCore, QtConcurrent and QtNetwork with ThreadSanitizer, for the ThreadSanitizer build of the tests
# (see the README). Debian's Qt waits on futexes the sanitizer does not see, so every hand-off through a thread
# pool, a future or a posted event reads as a race; these three libraries, built from the very source of the
# installed packages with Debian's options, load in place of Debian's (LD_LIBRARY_PATH) under its other Qt
# libraries. It runs scripts/install-deps.sh with dpkg-dev, which installs whatever of the project's packages and
# dpkg-dev is missing (on a machine set up for the project, at most dpkg-dev); the development packages the three
# build with are not installed (they would upgrade installed libraries) but unpacked into the folder, for the build
# only: the libraries built load the machine's own. Qt's source and build stay in the folder given (default
# build-tsan-qt/, outside the sources); the last line printed is the folder of the libraries, to give as
# QEMBRA_TSAN_QT_DIR. It builds with 4 jobs, or as many as CMAKE_BUILD_PARALLEL_LEVEL says.
#   scripts/build-tsan-qt.sh [folder]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=$(mkdir -p "${1:-$root/build-tsan-qt}" && cd "${1:-$root/build-tsan-qt}" && pwd)
version=$(dpkg-query -W -f='${Version}' libqt6core6)
source_dir=$out/src/qt6-base-${version%-*}
build=$out/build

# What the project builds with, and dpkg-source to unpack Debian's source: each installed only when missing.
"$root/scripts/install-deps.sh" dpkg-dev

# What QtCore and QtNetwork link on Debian, to build them the same way. A list changed since the last run is unpacked
# anew. The machine's packages are left as they are: installing
# these would upgrade installed libraries (glib, util-linux, mount...) to the archive's newer versions, so the
# packages apt would install or upgrade for them are downloaded and unpacked into a folder of this build's own,
# searched before the system's. The libraries built here run with the machine's own (same upstream versions).
dev_packages=(libglib2.0-dev libdouble-conversion-dev libb2-dev libpcre2-dev libicu-dev libzstd-dev zlib1g-dev
  libssl-dev libbrotli-dev libkrb5-dev libproxy-dev libsctp-dev)
sysroot=$out/sysroot
if [ "$(cat "$sysroot/.unpacked" 2>/dev/null)" != "${dev_packages[*]}" ]; then
  mapfile -t needed < <(apt-get install -s -q --no-install-recommends "${dev_packages[@]}" | awk '/^Inst /{print $2}')
  rm -rf "$out/debs" "$sysroot"
  mkdir -p "$out/debs" "$sysroot"
  [ ${#needed[@]} -eq 0 ] || (cd "$out/debs" && apt-get download -q "${needed[@]}")
  for deb in "$out"/debs/*.deb; do
    if [ -e "$deb" ]; then dpkg-deb -x "$deb" "$sysroot"; fi
  done
  # pkg-config and CMake files name their packages' paths under /usr: those unpacked here are taken from here.
  find "$sysroot" \( -name '*.pc' -o -name '*.cmake' \) -exec env SYSROOT="$sysroot" perl -pi -e \
    's#(?<![\w/.-])(/usr(?:/[\w.+-]+)*)#-e "$ENV{SYSROOT}$1" ? "$ENV{SYSROOT}$1" : $1#ge' {} +
  # A development link to a library not downloaded (the machine has it at that version) points at the machine's.
  find "$sysroot" -xtype l -print0 | while IFS= read -r -d '' link; do
    machines=/usr/lib/x86_64-linux-gnu/$(basename "$(readlink "$link")")
    if [ -e "$machines" ]; then ln -sf "$machines" "$link"; fi
  done
  # So does a library a CMake package file names beside itself (double-conversion's names libdouble-conversion.so.3.1).
  grep -rhoE --include='*.cmake' 'lib[[:alnum:]_+-]+\.so\.[0-9.]*[0-9]' "$sysroot" | sort -u | while read -r name; do
    libs=$sysroot/usr/lib/x86_64-linux-gnu
    if [ ! -e "$libs/$name" ] && [ -e "/usr/lib/x86_64-linux-gnu/$name" ]; then
      ln -s "/usr/lib/x86_64-linux-gnu/$name" "$libs/$name"
    fi
  done
  echo "${dev_packages[*]}" >"$sysroot/.unpacked"
fi
export PKG_CONFIG_PATH=$sysroot/usr/lib/x86_64-linux-gnu/pkgconfig:$sysroot/usr/share/pkgconfig

# The source of the installed version, from Debian's archive (signed like the binary packages), through a list
# of sources of this folder's own: the machine's apt setup is left as it is.
if [ ! -d "$source_dir" ]; then
  apt_dir=$out/apt
  mkdir -p "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial" "$apt_dir/sources.list.d" "$out/src"
  echo "deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://deb.debian.org/debian bookworm main" \
    >"$apt_dir/sources.list"
  apt_options=(-o "Dir::Etc::SourceList=$apt_dir/sources.list" -o "Dir::Etc::SourceParts=$apt_dir/sources.list.d"
    -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::Cache=$apt_dir/cache")
  apt-get "${apt_options[@]}" update -q
  (cd "$out/src" && apt-get "${apt_options[@]}" source -q "qt6-base=$version")
fi

# Debian's options for what QtCore and QtNetwork hold (debian/rules), with the modules that need no more left out:
# their features do not change these libraries' code. QtNetwork is built too, so that the sanitizer sees Qt's HTTP
# thread hand its work to the thread that asked (Debian's keeps no names for its inner functions either, where a
# suppression would have to name them). Configured again whenever these options change.
options=(-G Ninja --log-level=WARNING
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache
  -DCMAKE_PREFIX_PATH="$sysroot/usr" -DCMAKE_C_FLAGS="-isystem $sysroot/usr/include"
  -DCMAKE_CXX_FLAGS="-isystem $sysroot/usr/include"
  -DFEATURE_sanitize_thread=ON -DQT_BUILD_TESTS=OFF -DQT_BUILD_EXAMPLES=OFF
  -DFEATURE_gui=OFF -DFEATURE_sql=OFF -DFEATURE_dbus=OFF -DFEATURE_testlib=OFF
  -DFEATURE_xml=OFF -DFEATURE_concurrent=ON -DFEATURE_network=ON
  -DFEATURE_mimetype_database=OFF -DFEATURE_glib=ON -DFEATURE_icu=ON -DFEATURE_pcre2=ON -DFEATURE_system_pcre2=ON
  -DFEATURE_doubleconversion=ON -DFEATURE_system_doubleconversion=ON -DFEATURE_system_zlib=ON
  -DFEATURE_system_libb2=ON -DFEATURE_rpath=OFF -DFEATURE_relocatable=OFF -DCMAKE_SKIP_BUILD_RPATH=ON
  -DFEATURE_ssl=ON -DFEATURE_libproxy=ON -DFEATURE_system_proxies=ON -DFEATURE_sctp=ON
  -DCMAKE_INSTALL_PREFIX=/usr -DINSTALL_LIBDIR=lib/x86_64-linux-gnu -DINSTALL_ARCHDATADIR=lib/x86_64-linux-gnu/qt6
  -DINSTALL_DATADIR=share/qt6 -DINSTALL_SYSCONFDIR=/etc/xdg -DINSTALL_BINDIR=lib/qt6/bin
  -DINSTALL_LIBEXECDIR=lib/qt6/libexec -DINSTALL_INCLUDEDIR=include/x86_64-linux-gnu/qt6
  -DINSTALL_MKSPECSDIR=lib/x86_64-linux-gnu/qt6/mkspecs -DINSTALL_EXAMPLESDIR=lib/x86_64-linux-gnu/qt6/examples
  -DINSTALL_DOCDIR=share/qt6/doc)
if [ ! -f "$build/build.ninja" ] || [ "$(cat "$build/.options" 2>/dev/null)" != "${options[*]}" ]; then
  cmake -S "$source_dir" -B "$build" "${options[@]}" >"$out/configure.log"
  echo "${options[*]}" >"$build/.options"
fi
cmake --build "$build" --parallel "${CMAKE_BUILD_PARALLEL_LEVEL:-4}" --target Core Concurrent Network

# Its public features must be Debian's (D-Bus only names a module not built here).
installed=/usr/include/x86_64-linux-gnu/qt6
for header in corelib/qtcore-config.h corelib/global/qconfig.h network/qtnetwork-config.h; do
  module=$(case $header in corelib/*) echo QtCore ;; network/*) echo QtNetwork ;; esac)
  if ! diff <(grep -v -e _dbus -e QT_NO_DBUS -e QT_NO_WIDGETS -e '^$' "$installed/$module/$(basename $header)") \
    <(grep -v -e _dbus -e QT_NO_DBUS -e QT_NO_WIDGETS -e '^$' "$build/src/$header") >&2; then
    echo "$header differs from Debian's: the library would not fit its other Qt libraries" >&2
    exit 1
  fi
done

# They carry no run path: every library they link loads from the machine, as for Debian's (each comes with a package
# Debian's QtCore or QtNetwork depends on); the downloaded packages serve the build only.
for library in "$build"/lib/x86_64-linux-gnu/libQt6{Core,Concurrent,Network}.so.6; do
  if readelf -d "$library" | grep -qE '\((RUNPATH|RPATH)\)' || ldd "$library" | grep -q 'not found'; then
    ldd "$library" >&2
    echo "$library does not load the machine's own libraries alone" >&2
    exit 1
  fi
done
echo "$build/lib/x86_64-linux-gnu"
