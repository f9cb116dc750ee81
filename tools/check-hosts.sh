#!/usr/bin/env bash
# The reference hosts, built on the public headers, against the lane's DLLs:
# the setup host installs (DoInstall), the player host saves the sample title
# (GetSaveModuleFuncs and the save entry with its nine services), the setup
# host uninstalls (DoUninstall). Fails when a host fails or a step leaves
# the wrong trace.
#   check-hosts.sh PREFIX LOADER BIN
set -euo pipefail
prefix=$1
loader=$2
bin=$3
here=$(cd "$(dirname "$0")" && pwd)
library='C:\lbhosts\Library'
library_dir=$prefix/drive_c/lbhosts/Library
run() { (cd "$bin" && "$here/wine-run.sh" "$prefix" "$loader" "$@" </dev/null 2>&1 | tr -d '\r'); }
fail() { echo "check-hosts: $*" >&2; exit 1; }
expect() { grep -qF -- "$2" <<<"$1" || { printf '%s\n' "$1"; fail "expected '$2'"; }; }

rm -rf "$prefix/drive_c/lbhosts"
mkdir -p "$library_dir"
cp "$bin/saveapp_standin.exe" "$library_dir/SaveApp.exe"

out=$(run ./setup_host.exe install --maindir "$library" --version 9.9)
expect "$out" "DoInstall returned 0"

out=$(run ./player_host.exe --library "$library")
expect "$out" ", version 1"
expect "$out" "save entry returned"
staged=$(find "$library_dir/staging" -mindepth 2 -maxdepth 2 -name metadata.txt | head -1)
[ -n "$staged" ] || { printf '%s\n' "$out"; fail "no title was staged"; }
grep -q "pinball.qmv" "$staged" || fail "$staged does not list the main movie"
[ -f "$(dirname "$staged")/zylmedia/__ludobox_picon__.bmp" ] || fail "the icon was not written"

out=$(run ./setup_host.exe uninstall)
expect "$out" "DoUninstall returned 0"
rm -rf "$prefix/drive_c/lbhosts"
echo "check-hosts: install, save and uninstall through the public headers passed"
