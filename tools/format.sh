#!/usr/bin/env bash
# clang-format over the project's C++ files: `fix` rewrites them, `check` fails on a difference.
set -euo pipefail
cd "$(dirname "$0")/.."
mode=${1:-check}
mapfile -t files < <(git ls-files '*.cpp' '*.h')
[ ${#files[@]} -eq 0 ] && exit 0
if [ "$mode" = fix ]; then
  clang-format -i "${files[@]}"
else
  if ! clang-format --dry-run -Werror "${files[@]}" 2>/tmp/lb-format.txt; then
    grep -E '^[^ ].*: (error|warning)' /tmp/lb-format.txt | cut -d: -f1 | sort -u | sed 's/^/  not formatted: /'
    echo "format: run 'make format' to fix the files above" >&2
    exit 1
  fi
fi
