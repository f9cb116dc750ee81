#!/usr/bin/env bash
# Tells whether 32-bit Windows code can run here (qemu-user with Wine's 32-bit
# half); prints why not and fails when it cannot.
set -u
problem() { echo "lane32: $*" >&2; exit 1; }
[ -x /usr/lib/wine/wine ] || problem "Wine's 32-bit loader (/usr/lib/wine/wine, package wine32:i386) is missing"
[ -x /usr/bin/qemu-i386 ] || problem "qemu-i386 (package qemu-user) is missing"
[ -e /proc/sys/fs/binfmt_misc/qemu-i386 ] || problem "no binfmt_misc registration hands 32-bit ELF programs to qemu-i386 (run tools/register-qemu-i386.sh as root)"
grep -q '^enabled' /proc/sys/fs/binfmt_misc/qemu-i386 || problem "the qemu-i386 binfmt_misc registration is disabled"
exit 0
