#!/usr/bin/env bash
# Builds the release zip and its symbols archive (the PDB files among it)
# twice from this tree: once in place (into dist/, or the folder given,
# brought up to date), once from a copy of the tree at another path in a
# fresh build folder; then compares the bytes. A difference means that the
# build depends on where or when it ran. Both builds see the same
# environment: with a signing key and SOURCE_DATE_EPOCH, both sign.
#
#   check-reproducible.sh [FOLDER]
set -euo pipefail
out=$(realpath -m "${1:-dist}")
cd "$(dirname "$0")/.."
root=$PWD
bash tools/dist.sh "$out" >/dev/null
shopt -s nullglob
first=("$out"/ludobox-native-*-win32.zip "$out"/ludobox-native-*-win32-symbols.zip)
if [ ${#first[@]} -ne 2 ]; then
  echo "reproducible: no release zip and symbols archive in $out (make dist writes them)" >&2
  exit 1
fi
work=$root/build/reproducible
rm -rf "$work"
mkdir -p "$work/copy"
# The tree as it stands: tracked and new files, without what git ignores.
git ls-files -z -co --exclude-standard |
  tar --null -T - --ignore-failed-read -cf - 2>/dev/null | tar -xf - -C "$work/copy"
(cd "$work/copy" && bash tools/dist.sh "$work/again" >"$work/build.log" 2>&1) || {
  cat "$work/build.log" >&2
  echo "reproducible: the second build failed" >&2
  exit 1
}
status=0
for zip in "${first[@]}"; do
  again=$work/again/${zip##*/}
  if cmp -s "$zip" "$again"; then
    echo "reproducible: $zip: same bytes"
  else
    echo "reproducible: $zip differs from a second build:" >&2
    python3 - "$zip" "$again" <<'PY' >&2
import sys, zipfile
a, b = (zipfile.ZipFile(p) for p in sys.argv[1:3])
ma = {i.filename.split("/", 1)[1]: i for i in a.infolist()}
mb = {i.filename.split("/", 1)[1]: i for i in b.infolist()}
for name in sorted(set(ma) | set(mb)):
    if name not in ma or name not in mb or a.read(ma[name]) != b.read(mb[name]):
        print("  member differs:", name)
PY
    status=1
  fi
done
[ "$status" -eq 0 ] && rm -rf "$work"
exit "$status"
