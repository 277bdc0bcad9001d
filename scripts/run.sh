#!/usr/bin/env bash
# The main job: finds the page in a photo, prints its corners and vanishing points and writes
# the corrected page and the photo with the page's outline, into build/run/.
#   scripts/run.sh [photo.jpg|photo.png] [ovelin-correct options...]
# Without a photo it runs on the sample photo, samples/desk_photo.jpg. Installs and builds
# what is missing first (as scripts/build.sh).
#   OVELIN_BUILD_DIR   build folder (default: build)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build_dir="${OVELIN_BUILD_DIR:-$root/build}"

bash "$root/scripts/setup.sh"
if [ ! -f "$build_dir/build.ninja" ]; then
  cmake -S "$root" -B "$build_dir" -G Ninja > "$build_dir.configure.log" 2>&1 ||
    { cat "$build_dir.configure.log" >&2; exit 1; }
  rm -f "$build_dir.configure.log"
fi
cmake --build "$build_dir" --target ovelin-correct > /dev/null ||
  { echo "run.sh: the build failed; see: cmake --build $build_dir --target ovelin-correct" >&2; exit 1; }

photo="$root/samples/desk_photo.jpg"
if [ $# -gt 0 ] && [ "${1#--}" = "$1" ]; then
  photo="$1"
  shift
fi
out="$build_dir/run"
mkdir -p "$out"
name="$(basename "${photo%.*}")"
"$build_dir/tools/ovelin-correct" --output "$out/$name-corrected.png" --overlay "$out/$name-overlay.jpg" \
  --quality "$@" "$photo"
echo "outputs in $out: $name-corrected.png (the corrected page), $name-overlay.jpg (the photo with the page's outline)"
