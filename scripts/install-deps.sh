#!/usr/bin/env bash
# Installs the Debian packages Kalmo needs for building and testing, only those missing.
set -euo pipefail
packages=(g++ cmake make pkg-config libgtest-dev libgmock-dev libbenchmark-dev libsdl2-dev
          libncurses-dev libpng-dev zlib1g-dev libinih-dev libx11-dev
          libsqlite3-dev libcpp-httplib-dev libssl-dev libmosquitto-dev libchafa-dev console-data console-setup-linux python3-pil xvfb tmux
          dpkg-dev
          "$@")
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO=sudo
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
