#!/usr/bin/env bash
# Configures (once) and builds the named lanes: native, bench, fuzz, win64,
# win32, win64-release. LB_BUILD_TARGET builds that one target (and what it
# needs) instead of everything.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${LB_JOBS:-$(nproc)}
target=()
if [ -n "${LB_BUILD_TARGET:-}" ]; then
  target=(--target "$LB_BUILD_TARGET")
fi
for lane in "$@"; do
  echo "== build: $lane"
  bash tools/configure.sh "$lane"
  cmake --build --preset "$lane" -j "$jobs" "${target[@]}" -- --no-print-directory >/dev/null \
    || cmake --build --preset "$lane" -j 1 "${target[@]}"
done
