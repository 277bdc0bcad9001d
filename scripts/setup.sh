#!/usr/bin/env bash
# Installs the toolchain and libraries ovelin builds against, from Debian packages.
# Idempotent and non-interactive: when every package is already present it does nothing.
#   scripts/setup.sh          what the library, its tests and the host program build against
#   scripts/setup.sh sample   also what scripts/make_sample_photo.py needs
set -euo pipefail

packages=(
  cmake ninja-build g++ gcc pkg-config binutils
  libboost-dev libboost-filesystem-dev libboost-iostreams-dev
  libboost-thread-dev libboost-system-dev
  libfreetype-dev zlib1g-dev
  libpng-dev libjpeg62-turbo-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  clang clang-format libclang-rt-dev
  fonts-dejavu-core fonts-liberation fonts-wqy-microhei
)
if [ "${1:-}" = sample ]; then
  packages+=(python3 python3-numpy python3-pil fonts-dejavu-core)
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  command -v sudo >/dev/null 2>&1 || { echo "setup.sh: root or sudo is needed to install: ${missing[*]}" >&2; exit 1; }
  sudo_cmd=(sudo)
fi

export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -q
"${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
