#!/usr/bin/env bash
# Runs a Windows test program with two further drives in the lane's prefix:
#   V: a small volume of its own (a tmpfs of LB_SMALL_VOLUME_MB megabytes,
#      mounted inside the test's folder): another volume, and a full disk;
#   U: a letter that points nowhere: an unreachable folder.
# The program finds them in LB_SMALL_VOLUME and LB_UNREACHABLE_VOLUME. Both
# are removed when the program ends, however it ends (the mount lazily when
# it is still busy). Needs root, as the lanes run.
# Usage: with-test-volumes.sh PREFIX LOADER WORKDIR PROGRAM [ARGS...]
set -eu
prefix=$1
loader=$2
workdir=$3
shift 3
here=$(cd "$(dirname "$0")" && pwd)
mountpoint_dir="$workdir/test-volumes/small"
nowhere="$workdir/test-volumes/nowhere"
small_letter="$prefix/dosdevices/v:"
unreachable_letter="$prefix/dosdevices/u:"

cleanup() {
    rm -f "$small_letter" "$unreachable_letter"
    if mountpoint -q "$mountpoint_dir"; then
        umount "$mountpoint_dir" 2>/dev/null || umount -l "$mountpoint_dir"
    fi
    rmdir "$mountpoint_dir" 2>/dev/null || true
}
trap cleanup EXIT

"$here/wine-prefix.sh" ensure "$prefix" "$loader"
cleanup
mkdir -p "$mountpoint_dir"
mount -t tmpfs -o "size=${LB_SMALL_VOLUME_MB:-8}m" lbtestvolume "$mountpoint_dir"
rm -rf "$nowhere"
ln -s "$mountpoint_dir" "$small_letter"
ln -s "$nowhere" "$unreachable_letter"
export LB_SMALL_VOLUME='V:\' LB_UNREACHABLE_VOLUME='U:\'
# Not exec: the trap must run when the program ends.
"$here/wine-run.sh" "$prefix" "$loader" "$@"
