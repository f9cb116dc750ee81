#!/usr/bin/env bash
# The link host (tests/link/link_host.c) linked at load time against the
# release package alone (the zip unpacked: headers, import libraries, CMake
# package, DLLs), built one of three ways, then run under Wine next to the
# package's DLLs:
#   msvc   clang for the MSVC ABI and lld-link, against lib/LbSave.lib and
#          lib/LbInstaller.lib, no MSVC run-time
#   mingw  i686-w64-mingw32-gcc against lib/libLbSave.dll.a and lib/libLbInstaller.dll.a
#   cmake  a CMake project (tests/link/consumer) with find_package(Ludobox)
# The host calls every export, checks the results and the stack pointer
# across each call, and redirects HKEY_CURRENT_USER to a scratch key.
#   check-link-host.sh WAY PACKAGE WORK PREFIX LOADER BIN
set -euo pipefail
way=$1
package=$2
work=$3
prefix=$4
loader=$5
bin=$6
here=$(cd "$(dirname "$0")" && pwd)
source_dir=$here/../tests/link
fail() { echo "check-link-host ($way): $*" >&2; exit 1; }

[ -f "$package/LbSave.dll" ] || fail "no unpacked release package in $package"
rm -rf "$work"
mkdir -p "$work/run"
host=$work/run/link_host.exe
case $way in
  msvc)
    for dll in kernel32 advapi32; do
      llvm-dlltool -m i386 -k -d "$source_dir/$dll.def" -l "$work/$dll.lib"
    done
    clang --target=i686-pc-windows-msvc -O2 -ffreestanding -Wall -Wextra -Werror \
      -I "$package/include" -c "$source_dir/link_host.c" -o "$work/link_host.obj"
    lld-link /nologo /nodefaultlib /entry:HostMain /subsystem:console /machine:x86 \
      /out:"$host" "$work/link_host.obj" "$package/lib/LbSave.lib" "$package/lib/LbInstaller.lib" \
      "$work/kernel32.lib" "$work/advapi32.lib"
    ;;
  mingw)
    i686-w64-mingw32-gcc -O2 -ffreestanding -Wall -Wextra -Werror -I "$package/include" \
      "$source_dir/link_host.c" -nostdlib -e _HostMain -o "$host" \
      "$package/lib/libLbSave.dll.a" "$package/lib/libLbInstaller.dll.a" -lkernel32 -ladvapi32
    ;;
  cmake)
    cmake -S "$source_dir/consumer" -B "$work/build" \
      -DCMAKE_TOOLCHAIN_FILE="$here/../cmake/toolchain-mingw-i686.cmake" \
      -DCMAKE_BUILD_TYPE=Release -DLudobox_DIR="$package/cmake" >"$work/configure.log" ||
      { cat "$work/configure.log"; fail "configure failed"; }
    cmake --build "$work/build" -j 1
    cp "$work/build/link_host.exe" "$host"
    ;;
  *) fail "unknown way (msvc, mingw or cmake)" ;;
esac

# The host's own imports: the DLLs' plain names, nothing decorated.
imports=$(i686-w64-mingw32-objdump -p "$host")
for name in GetSaveModuleFuncs DoInstall DoUninstall UpdateLudobox; do
  grep -qE "[[:space:]]$name\$" <<<"$imports" || fail "link_host.exe does not import $name by its plain name"
done
if grep -qE '[[:space:]](_?[A-Za-z]+@[0-9]+)$' <<<"$imports"; then
  fail "link_host.exe imports a decorated name"
fi

cp "$package/LbSave.dll" "$package/LbInstaller.dll" "$work/run/"
# The library folder with its save application, in the lane's prefix (made
# first: making it replaces drive_c).
"$here/wine-prefix.sh" ensure "$prefix" "$loader"
root=$prefix/drive_c/lblink/$way
rm -rf "$root"
mkdir -p "$root/Library" "$root/Console"
cp "$bin/saveapp_standin.exe" "$root/Library/SaveApp.exe"
status=0
out=$(cd "$work/run" && "$here/wine-run.sh" "$prefix" "$loader" ./link_host.exe \
  "C:\\lblink\\$way\\Library\\" "C:\\lblink\\$way\\Console\\" </dev/null 2>&1 | tr -d '\r') || status=$?
printf '%s\n' "$out"
[ "$status" -eq 0 ] || fail "link_host.exe ended with $status"
grep -qF "all checks passed" <<<"$out" || fail "link_host.exe did not finish"
ls "$root"/Library/staging/*/metadata.txt >/dev/null 2>&1 || fail "no title was staged"
echo "check-link-host ($way): every export linked through the package and called"
