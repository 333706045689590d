#!/usr/bin/env bash
# Installs the Debian packages the build, the program and the tests need, when they are missing.
set -euo pipefail

packages=(
  cmake g++ make pkg-config
  qt6-base-dev libxcb1-dev libjpeg62-turbo-dev fonts-dejavu-core
  xvfb xauth xdotool x11-utils imagemagick openbox
  weston xwayland qt6-wayland
  clang-14 libclang-rt-14-dev libbenchmark-dev time
  pkexec polkitd dbus-daemon tmux
  valgrind # bench/run.sh only
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
