#!/usr/bin/env bash
# Runs a Windows program under Wine in a lane's private prefix.
# Usage: wine-run.sh PREFIX LOADER PROGRAM [ARGS...]
set -eu
prefix=$1
loader=$2
shift 2
here=$(cd "$(dirname "$0")" && pwd)
. "$here/wine-env.sh"
"$here/wine-prefix.sh" ensure "$prefix" "$loader"
wine_export "$prefix"
exec "$loader" "$@"
