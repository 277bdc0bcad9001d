#!/usr/bin/env bash
# Installs what the build needs, configures and builds libovelin.so (Release by default) and,
# unless OVELIN_BUILD_BENCH=OFF is among the CMake arguments, the benchmark program
# build/bench/ovelin_bench.
#   OVELIN_BUILD_DIR   build folder (default: build)
#   OVELIN_CMAKE_ARGS  extra CMake arguments
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build_dir="${OVELIN_BUILD_DIR:-$root/build}"

bash "$root/scripts/setup.sh"
# shellcheck disable=SC2086
cmake -S "$root" -B "$build_dir" -G Ninja ${OVELIN_CMAKE_ARGS:-}
targets=(ovelin)
if grep -q '^OVELIN_BUILD_BENCH:BOOL=ON' "$build_dir/CMakeCache.txt"; then targets+=(ovelin_bench); fi
cmake --build "$build_dir" --target "${targets[@]}"
echo "built $(ls "$build_dir"/libovelin.so)"
[ -x "$build_dir/bench/ovelin_bench" ] && echo "built $build_dir/bench/ovelin_bench"
exit 0
