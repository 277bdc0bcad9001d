#!/usr/bin/env bash
# Builds the fuzz targets of tests/fuzz with clang, AddressSanitizer and
# UndefinedBehaviorSanitizer, and runs each for a fixed time. A target starts from its seed
# corpus (tests/fuzz/NAME_corpus, never written) and a working corpus in the build folder;
# a finding stops the run and is kept under BUILD/artifacts/NAME/.
#   OVELIN_FUZZ_BUILD_DIR  build folder (default: build-fuzz)
#   OVELIN_FUZZ_SECONDS    seconds per target (default: 60)
#   OVELIN_FUZZ_TARGETS    the targets to run, by name (default: every tests/fuzz/*_fuzz.cpp)
#   OVELIN_JOBS            parallel build jobs (default: all cores)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build_dir="${OVELIN_FUZZ_BUILD_DIR:-$root/build-fuzz}"
seconds="${OVELIN_FUZZ_SECONDS:-60}"
jobs="${OVELIN_JOBS:-$(nproc 2>/dev/null || echo 4)}"

bash "$root/scripts/setup.sh"
cmake -S "$root" -B "$build_dir" -G Ninja -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DOVELIN_BUILD_FUZZ=ON -DOVELIN_BUILD_TESTS=OFF -DOVELIN_BUILD_BENCH=OFF
cmake --build "$build_dir" -j "$jobs"

if [ -n "${OVELIN_FUZZ_TARGETS:-}" ]; then
  read -r -a targets <<<"$OVELIN_FUZZ_TARGETS"
else
  targets=()
  for source in "$root"/tests/fuzz/*_fuzz.cpp; do targets+=("$(basename "$source" .cpp)"); done
fi

export ASAN_OPTIONS="halt_on_error=1:abort_on_error=1:detect_leaks=1:strict_string_checks=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
for name in "${targets[@]}"; do
  corpus="$build_dir/corpus/$name"
  artifacts="$build_dir/artifacts/$name"
  log="$build_dir/logs/$name.log"
  mkdir -p "$corpus" "$artifacts" "$(dirname "$log")"
  echo "fuzzing $name for $seconds s"
  if ! "$build_dir/tests/fuzz/$name" -max_total_time="$seconds" -timeout=30 -rss_limit_mb=4096 \
       -print_final_stats=1 -artifact_prefix="$artifacts/" "$corpus" "$root/tests/fuzz/${name}_corpus" >"$log" 2>&1; then
    tail -n 60 "$log"
    echo "fuzz target $name failed; the input is in $artifacts/" >&2
    exit 1
  fi
  grep -E '^stat::(number_of_executed_units|peak_rss_mb|new_units_added)' "$log" | tr '\n' ' '
  echo
done
