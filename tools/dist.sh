#!/usr/bin/env bash
# Builds the shipped DLLs (the dist lane: i686, win32 thread model, Release)
# and writes the release zip and its symbols archive into dist/.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${LB_JOBS:-$(nproc)}
if [ ! -f build/dist/CMakeCache.txt ]; then
  cmake --preset dist >/dev/null
fi
cmake --build --preset dist -j "$jobs" -- --no-print-directory >/dev/null \
  || cmake --build --preset dist -j 1
for archive in dist/ludobox-native-*-win32*.zip; do echo "dist: $archive"; done
