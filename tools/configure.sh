#!/usr/bin/env bash
# Configures a lane's build folder from its preset when it has none, or
# afresh when a toolchain file has changed since: the compilers and their
# flags are taken from the toolchain only when a build folder is made.
#   tools/configure.sh LANE
set -euo pipefail
cd "$(dirname "$0")/.."
lane=$1
cache=build/$lane/CMakeCache.txt
if [ ! -f "$cache" ]; then
  cmake --preset "$lane" >/dev/null
elif [ -n "$(find cmake -maxdepth 1 \( -name 'toolchain-*.cmake' -o -name 'mingw-*.cmake' \) -newer "$cache")" ]; then
  echo "== configure: $lane afresh (a toolchain file changed)"
  cmake --fresh --preset "$lane" >/dev/null
fi
