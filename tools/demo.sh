#!/usr/bin/env bash
# The system's main job end to end under Wine, printing what it does:
# an earlier-version library is seeded, the setup host installs the new
# version through LbInstaller.dll (records, content update behind the progress
# window), the result is shown, the player host saves a title through
# LbSave.dll, and the setup host uninstalls.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
lane=${LB_DEMO_LANE:-win64}
bin=$PWD/build/$lane/bin
prefix=$PWD/build/demo/wine-prefix-$lane
if [ "$lane" = win32 ]; then loader=/usr/lib/wine/wine; else loader=/usr/lib/wine/wine64; fi

wine_run() { "$root/tools/wine-run.sh" "$prefix" "$loader" "$@" </dev/null; }
show_registry() {
  echo "--- registry: HKCU\\Software\\Orvenna"
  local text
  text=$(wine_run reg query 'HKCU\Software\Orvenna' /s 2>/dev/null | tr -d '\r' | sed '/^$/d; /^reg:/d') || true
  if [ -n "$text" ]; then printf '%s\n' "$text"; else echo "(no install records)"; fi
}
section() { printf '\n=== %s\n' "$*"; }
unix_path() { printf '%s' "$prefix/drive_c/${1#C:\\}" | tr '\\' '/'; }

rm -rf "$prefix"
tools/wine-prefix.sh start "$prefix" "$loader"
trap 'tools/wine-prefix.sh stop "$prefix" "$loader"' EXIT

library='C:\Ludobox\Library\'
for step in tools/demo.d/*.sh; do
  # shellcheck source=/dev/null
  source "$step"
done
