#!/usr/bin/env bash
# Builds the shipped DLLs (the dist lane: i686, win32 thread model, Release)
# and writes the release zip and its symbols archive into dist/, or into the
# folder given. With a signing key in the environment (LB_SIGN_PFX and
# LB_SIGN_PASS_FILE, or LB_SIGN_CERT and LB_SIGN_KEY: tools/authenticode.py)
# the DLLs of the release zip are signed; one line says whether they were.
#
#   tools/dist.sh [FOLDER]
set -euo pipefail
shown_out=${1:-dist}
out=$(realpath -m "$shown_out")
# The build runs elsewhere: key files named relative to the caller's folder
# are made absolute first.
for setting in LB_SIGN_PFX LB_SIGN_CERT LB_SIGN_KEY LB_SIGN_PASS_FILE; do
  if [ -n "${!setting:-}" ]; then
    export "$setting=$(realpath -m "${!setting}")"
  fi
done
cd "$(dirname "$0")/.."
export LB_DIST_OUT=$out
jobs=${LB_JOBS:-$(nproc)}
bash tools/configure.sh dist
log=$(mktemp)
trap 'rm -f "$log"' EXIT
if cmake --build --preset dist -j "$jobs" -- --no-print-directory >"$log" 2>&1; then
  grep -E '^dist: ' "$log" || true
else
  cmake --build --preset dist -j 1
fi
for archive in "$out"/ludobox-native-*-win32*.zip; do
  echo "dist: $shown_out/${archive##*/}"
done
