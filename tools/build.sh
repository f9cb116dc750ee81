#!/usr/bin/env bash
# Configures (once) and builds the named lanes: native, bench, fuzz, win64, win32.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${LB_JOBS:-$(nproc)}
for lane in "$@"; do
  echo "== build: $lane"
  if [ ! -f "build/$lane/CMakeCache.txt" ]; then
    cmake --preset "$lane" >/dev/null
  fi
  cmake --build --preset "$lane" -j "$jobs" -- --no-print-directory >/dev/null \
    || cmake --build --preset "$lane" -j 1
done
