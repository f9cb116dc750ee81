#!/usr/bin/env bash
# Runs the content update's benchmark (bench/wine: UpdateLudobox against the
# fair floor, the end states compared, the DLL's calls per title counted)
# under wine64, in a prefix of its own inside the win64 build tree. Arguments
# go to update_bench (see bench/README.md):
#   tools/bench-update.sh [--repeat R] [--detail] [TITLES[/CATEGORIES] ...]
#   (default cases 100 1000 5000 2000/1)
# It times the optimized build, as shipped: the win64-release tree, which
# --build (first) configures and builds (only the benchmark and the DLL).
# LB_BENCH_BUILD names another win64 build tree (default build/win64-release).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
if [ "${1:-}" = "--build" ]; then
  shift
  LB_BUILD_TARGET=update_bench "$root/tools/build.sh" win64-release
fi
build=$(cd "${LB_BENCH_BUILD:-build/win64-release}" && pwd)
prefix=$build/bench-prefix
loader=/usr/lib/wine/wine64
"$root/tools/wine-prefix.sh" start "$prefix" "$loader"
trap '"$root/tools/wine-prefix.sh" stop "$prefix" "$loader"' EXIT
cd "$build/bin"
"$root/tools/wine-run.sh" "$prefix" "$loader" update_bench.exe "$@" </dev/null | sed -u 's/\r$//'
