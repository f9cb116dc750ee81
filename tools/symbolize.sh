#!/usr/bin/env bash
# Turns a crash address inside one of the shipped DLLs into function, file and
# line, from the unstripped DLL of the symbols archive.
#
#   tools/symbolize.sh DLL-OR-SYMBOLS ADDRESS...
#
# ADDRESS is hexadecimal (0x optional): either an offset from the module's
# base, as a crash dialog or a dump shows it (LbSave.dll+0x1a2b3), or an
# address at the DLL's preferred image base. Addresses below the image base
# are taken as offsets. A DLL that was loaded elsewhere: pass the address
# minus the actual load address.
set -euo pipefail
if [ $# -lt 2 ]; then
  echo "usage: symbolize.sh DLL-OR-SYMBOLS ADDRESS..." >&2
  exit 2
fi
dll=$1
shift
objdump=${LB_OBJDUMP:-i686-w64-mingw32-objdump}
addr2line=${LB_ADDR2LINE:-i686-w64-mingw32-addr2line}
cxxfilt=${LB_CXXFILT:-i686-w64-mingw32-c++filt}
if [ ! -f "$dll" ]; then
  echo "symbolize: no such file: $dll" >&2
  exit 1
fi
base=$("$objdump" -p "$dll" | awk '$1 == "ImageBase" { print $2 }')
if [ -z "$base" ]; then
  echo "symbolize: $dll is not a PE image" >&2
  exit 1
fi
if [ "$("$objdump" -h "$dll" | grep -c '\.debug_info')" = 0 ]; then
  echo "symbolize: $dll has no debug information (use the DLL of the symbols archive)" >&2
  exit 1
fi
for address in "$@"; do
  address=${address##*+}
  value=$((16#${address#0x}))
  if [ "$value" -lt $((16#$base)) ]; then
    value=$((value + 16#$base))
  fi
  printf '0x%08x: ' "$value"
  # Names as the i686 symbol table spells them (__Z...), demangled; paths
  # relative to the source tree.
  "$addr2line" -e "$dll" -f -i -p "$(printf '0x%x' "$value")" |
    sed -E 's/(^|[[:space:]])_{0,2}Z([0-9NS])/\1__Z\2/g' | "$cxxfilt" |
    sed -E 's| at /ludobox/| at |'
done
