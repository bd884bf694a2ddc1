#!/usr/bin/env bash
# Installs every Debian package Kestrova needs to build, run and test.
# Idempotent: when everything is present it only checks and returns.
set -euo pipefail

packages=(
  g++ cmake ninja-build pkg-config make
  qt6-base-dev libgl-dev libxcb1-dev
  libavcodec-dev libavutil-dev libswscale-dev libavformat-dev libavdevice-dev
  libpugixml-dev libasound2-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  ffmpeg libxml2-utils poppler-utils xvfb xauth file python3 socat
  openbox xdotool x11-utils
  fonts-liberation2 fonts-dejavu-core
  desktop-file-utils shared-mime-info xdg-utils libfile-mimeinfo-perl libglib2.0-bin dbus-daemon
)
# "install-deps.sh fuzz": also clang 16 with libFuzzer and its sanitizers, for "make fuzz".
if [ "${1:-}" = "fuzz" ]; then
  packages+=(clang-16 libclang-rt-16-dev)
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "install-deps: installing ${missing[*]}"
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  sudo_cmd=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
