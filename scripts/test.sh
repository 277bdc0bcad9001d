#!/usr/bin/env bash
# Installs what the build needs, configures, builds everything and runs every test through ctest.
#   OVELIN_BUILD_DIR   build folder (default: build)
#   OVELIN_CMAKE_ARGS  extra CMake arguments
#   OVELIN_JOBS        parallel build and test jobs (default: all cores)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build_dir="${OVELIN_BUILD_DIR:-$root/build}"
jobs="${OVELIN_JOBS:-$(nproc 2>/dev/null || echo 4)}"

bash "$root/scripts/setup.sh"
# shellcheck disable=SC2086
cmake -S "$root" -B "$build_dir" -G Ninja ${OVELIN_CMAKE_ARGS:-}
cmake --build "$build_dir" -j "$jobs"
ctest --test-dir "$build_dir" --output-on-failure -j "$jobs"
