#!/usr/bin/env bash
# Checks that the demo's shipped sample library (hosts/seed/sample: a registry
# file and a folder tree) is exactly what seed_library exports from the
# description it seeds from, so the two never drift apart.
# Usage: check-seed-sample.sh PREFIX LOADER SEED_LIBRARY_EXE SAMPLE_DIR
set -eu
prefix=$1
loader=$2
seed=$3
sample=$4
here=$(cd "$(dirname "$0")" && pwd)
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
"$here/wine-run.sh" "$prefix" "$loader" "$seed" export "Z:$(printf '%s' "$out" | tr '/' '\\')" </dev/null
diff -r "$sample" "$out"
echo "hosts/seed/sample matches seed_library export"
