#!/usr/bin/env bash
# Installs what the build needs, configures and builds libovelin.so (Release by default).
#   OVELIN_BUILD_DIR   build folder (default: build)
#   OVELIN_CMAKE_ARGS  extra CMake arguments
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build_dir="${OVELIN_BUILD_DIR:-$root/build}"

bash "$root/scripts/setup.sh"
# shellcheck disable=SC2086
cmake -S "$root" -B "$build_dir" -G Ninja ${OVELIN_CMAKE_ARGS:-}
cmake --build "$build_dir" --target ovelin
echo "built $(ls "$build_dir"/libovelin.so)"
