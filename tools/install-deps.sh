#!/usr/bin/env bash
# Installs every tool the build and the tests need, and nothing when all is present.
# Idempotent: a second run only checks. Needs root (or sudo) on Debian 12.
set -euo pipefail

packages=(
  cmake make g++ clang clang-format libclang-rt-14-dev python3
  # llvm-dlltool: the release's MSVC-format import libraries; lld-link: the
  # MSVC-ABI host that links against them.
  llvm lld
  # osslsigncode: the Authenticode signature of a signed make dist; openssl: the
  # 32-bit lane's throwaway signing key.
  osslsigncode openssl
  googletest libbenchmark-dev
  g++-mingw-w64-i686 g++-mingw-w64-x86-64 binutils-mingw-w64-i686 binutils-mingw-w64-x86-64
  wine wine64
)
packages_i386=(wine32:i386)
packages_lane32=(qemu-user)

want_lane32=${LB_WITH_LANE32:-1}

as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

missing=()
is_installed() {
  dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q 'install ok installed'
}

if [ "$want_lane32" = 1 ] && ! dpkg --print-foreign-architectures | grep -qx i386; then
  echo "install-deps: adding the i386 architecture"
  as_root dpkg --add-architecture i386
  need_update=1
fi

all=("${packages[@]}")
if [ "$want_lane32" = 1 ]; then all+=("${packages_i386[@]}" "${packages_lane32[@]}"); fi
for p in "${all[@]}"; do
  is_installed "$p" || missing+=("$p")
done

if [ ${#missing[@]} -gt 0 ] || [ "${need_update:-0}" = 1 ]; then
  if [ ${#missing[@]} -gt 0 ]; then
    echo "install-deps: installing ${missing[*]}"
    as_root apt-get update -qq
    as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
  fi
fi

if [ "$want_lane32" = 1 ]; then
  "$(dirname "$0")/register-qemu-i386.sh"
fi
