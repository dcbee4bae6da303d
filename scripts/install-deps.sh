#!/usr/bin/env bash
# Installs what building, running and testing Qembra needs on Debian 12, and the packages named as arguments;
# quiet when all is present.
set -euo pipefail

packages=(
  build-essential clang-14 cmake ninja-build ccache pkg-config git python3
  qt6-base-dev qt6-base-dev-tools qt6-pdf-dev qt6-image-formats-plugins qt6-svg-dev qt6-webengine-dev libgl-dev
  qt6-translations-l10n
  nlohmann-json3-dev libzxing-dev libcups2-dev qtkeychain-qt6-dev libpng-dev zlib1g-dev libfontconfig-dev fontconfig
  libicu-dev
  libbenchmark-dev googletest
  fonts-dejavu-core adwaita-icon-theme fonts-wqy-microhei fonts-arphic-ukai fonts-arphic-uming fonts-cwtex-fs
  cups cups-client cups-bsd printer-driver-cups-pdf cups-filters cups-filters-core-drivers
  dbus dbus-x11 gnome-keyring libsecret-tools
  xvfb xauth poppler-utils apngdis
  "$@"
)

# One question to dpkg for all of them: a start on a set-up machine waits for nothing else here.
declare -A state
while read -r name status; do
  state[$name]=$status
done < <(dpkg-query -W -f='${Package} ${db:Status-Status}\n' "${packages[@]}" 2>/dev/null || true)
missing=()
for p in "${packages[@]}"; do
  [ "${state[$p]:-}" = installed ] || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -q
"${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
