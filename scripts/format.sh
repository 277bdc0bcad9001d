#!/usr/bin/env bash
# Formats C and C++ sources in place with the repository's .clang-format.
#   scripts/format.sh FILE...   the files named
#   scripts/format.sh           the sources changed against main (committed or not)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
if [ $# -gt 0 ]; then
  files=("$@")
else
  mapfile -t files < <({ git diff --name-only --diff-filter=ACMR main...HEAD; git diff --name-only --diff-filter=ACMR HEAD;
                         git ls-files --others --exclude-standard; } | grep -E '\.(c|h|cpp)$' | sort -u)
fi
[ ${#files[@]} -eq 0 ] && exit 0
clang-format -i --style=file "${files[@]}"
