#!/usr/bin/env python3
"""Writes the release zip and its symbols archive.

  make-dist.py --version V --strip STRIP --out DIR --dll DLL... --pdb PDB...
               --def DEF... --include DIR --doc FILE --cmake FILE...
               --mingw-dlltool DLLTOOL --llvm-dlltool DLLTOOL

DIR/ludobox-native-V-win32.zip holds, under ludobox-native-V-win32/, the
stripped DLLs, their .def files, the import libraries made from those (lib/),
the CMake package (cmake/), include/, INTEGRATING.md and SHA256SUMS.
DIR/ludobox-native-V-win32-symbols.zip holds, under
ludobox-native-V-win32-symbols/, the unstripped DLLs (the same code at the same
addresses, with DWARF debug information) for gdb and tools/symbolize.sh, and
each DLL's PDB as a symbol store lays it out (tools/symbol_store.py), for
Visual Studio and WinDbg: the PDB that the DLL's CodeView record names, with
the record's GUID and age. DIR/SHA256SUMS lists the two archives. LB_DIST_OUT,
when set, replaces DIR.

With a signing key in the environment (tools/authenticode.py), the release's
DLLs are signed after they are stripped, before SHA256SUMS is made; the
symbols archive keeps them unsigned. The signature adds the certificate table
and changes the checksum, nothing else: code and data stay at the same
addresses as in the unstripped DLLs. One line tells whether they were signed.

The archives are reproducible: members in a fixed order, one fixed date, fixed
permissions, no extra fields; the DLLs carry no time stamp (linked with
--no-insert-timestamp).
"""
import argparse
import hashlib
import os
import re
import struct
import subprocess
import sys
import tempfile
import zipfile

import authenticode
import pe_image
import symbol_store

FIXED_DATE = (1980, 1, 1, 0, 0, 0)


def sha256(data):
    return hashlib.sha256(data).hexdigest()


def sums_text(members):
    lines = [f"{sha256(data)}  {name}\n" for name, data in sorted(members.items())]
    return "".join(lines).encode()


def write_zip(path, top, members):
    """members: {relative name: bytes}; written sorted under top/."""
    tmp = path + ".tmp"
    with zipfile.ZipFile(tmp, "w") as archive:
        for name in sorted(members):
            info = zipfile.ZipInfo(f"{top}/{name}", date_time=FIXED_DATE)
            info.create_system = 3  # Unix, so that the permissions below are read
            mode = 0o755 if name.endswith(".dll") else 0o644
            info.external_attr = (0o100000 | mode) << 16
            info.compress_type = zipfile.ZIP_DEFLATED
            archive.writestr(info, members[name], compresslevel=9)
    os.replace(tmp, path)


def read(path):
    with open(path, "rb") as f:
        return f.read()


def stripped(strip, dll):
    """The DLL without its symbols and debug sections. The time stamp is 0,
    as the linker left it, whatever the strip tool wrote there, and the
    checksum is made again."""
    with tempfile.TemporaryDirectory() as work:
        out = os.path.join(work, os.path.basename(dll))
        subprocess.run([strip, "--strip-all", "-o", out, dll], check=True)
        image = bytearray(read(out))
    try:
        struct.pack_into("<I", image, pe_image.time_stamp_at(image), 0)
    except pe_image.NotPeImage as error:
        raise SystemExit(f"make-dist: {dll} is not a PE image: {error}")
    return pe_image.with_checksum(image)


def pdb_entry(release_dll, name, pdbs):
    """{store path: bytes} of the PDB that the release's DLL names, which must
    be one of pdbs and carry the GUID and age of the DLL's CodeView record."""
    record = pe_image.codeview_record(release_dll)
    if record is None:
        raise SystemExit(f"make-dist: {name} has no CodeView record in its debug directory")
    try:
        path = symbol_store.store_path(record)
        given = [pdb for pdb in pdbs if os.path.basename(pdb) == record["pdb"]]
        if len(given) != 1:
            raise symbol_store.StoreError(f"{name} names {record['pdb']}, which is not given once")
        if symbol_store.pdb_signature(given[0]) != symbol_store.record_signature(record):
            raise symbol_store.StoreError(f"{given[0]} has not the GUID and age that {name} names")
    except symbol_store.StoreError as error:
        raise SystemExit(f"make-dist: {error}")
    return {path: read(given[0])}


def public_def(text, name):
    """The .def file for the host's side: each export under its stdcall
    symbol name (DoInstall@4), so that dlltool -k makes an import library
    whose symbols match the header's declarations and import the plain name."""
    lines = [f"; {name}: the exports of the DLL, for an import library:",
             f";   i686-w64-mingw32-dlltool -k -d {name} -l lib{name[:-4]}.dll.a"]
    for line in text.decode().splitlines():
        aliased = re.match(r"^\s*(\w+)\s*=\s*(\1@\d+)\s*$", line)
        lines.append(f"    {aliased.group(2)}" if aliased else line)
    return ("\n".join(lines) + "\n").encode()


def import_libraries(definition, name, mingw_dlltool, llvm_dlltool):
    """The import libraries of one DLL, made from its public .def file:
    {"lib/X.lib": MSVC format, "lib/libX.dll.a": MinGW format}. Both tools
    run with -k: the symbols keep the stdcall decoration the header's
    declarations ask for (_DoInstall@4, __imp__DoInstall@4) and the import
    names lose it (DoInstall). The MSVC-format members are short import
    objects of the name type "undecorate"; the loader sees the plain names
    in either case. Both tools write no time stamps, and dlltool names its
    members after the output file, which is made in a folder of its own."""
    stem = name[:-4]
    with tempfile.TemporaryDirectory() as work:
        def_path = os.path.join(work, name)
        with open(def_path, "wb") as f:
            f.write(definition)
        msvc = f"{stem}.lib"
        mingw = f"lib{stem}.dll.a"
        subprocess.run([llvm_dlltool, "-m", "i386", "-k", "-d", name, "-l", msvc],
                       cwd=work, check=True)
        subprocess.run([mingw_dlltool, "-k", "-d", name, "-l", mingw], cwd=work, check=True)
        return {f"lib/{msvc}": read(os.path.join(work, msvc)),
                f"lib/{mingw}": read(os.path.join(work, mingw))}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--version", required=True)
    parser.add_argument("--strip", required=True)
    parser.add_argument("--out", required=True)
    parser.add_argument("--dll", action="append", required=True)
    parser.add_argument("--pdb", action="append", required=True)
    parser.add_argument("--def", dest="defs", action="append", required=True)
    parser.add_argument("--include", required=True)
    parser.add_argument("--doc", required=True)
    parser.add_argument("--cmake", action="append", required=True)
    parser.add_argument("--mingw-dlltool", required=True)
    parser.add_argument("--llvm-dlltool", required=True)
    args = parser.parse_args()
    try:
        signer = authenticode.signer_from(os.environ)
    except authenticode.SigningError as error:
        raise SystemExit(f"make-dist: {error}")

    base = f"ludobox-native-{args.version}-win32"
    release = {}
    symbols = {}
    for dll in args.dll:
        name = os.path.basename(dll)
        release[name] = stripped(args.strip, dll)
        symbols[name] = read(dll)
        symbols.update(pdb_entry(release[name], name, args.pdb))
        if signer:
            try:
                release[name] = authenticode.sign(release[name], name, signer)
            except authenticode.SigningError as error:
                raise SystemExit(f"make-dist: {error}")
    for definition in args.defs:
        name = os.path.basename(definition)
        release[name] = public_def(read(definition), name)
        release.update(import_libraries(release[name], name, args.mingw_dlltool,
                                        args.llvm_dlltool))
    for package_file in args.cmake:
        release[f"cmake/{os.path.basename(package_file)}"] = read(package_file)
    for folder, _, files in os.walk(args.include):
        for file in files:
            path = os.path.join(folder, file)
            relative = os.path.relpath(path, os.path.dirname(args.include.rstrip("/")))
            release[relative.replace(os.sep, "/")] = read(path)
    release[os.path.basename(args.doc)] = read(args.doc)
    release["SHA256SUMS"] = sums_text(release)
    symbols["SHA256SUMS"] = sums_text(symbols)

    out = os.environ.get("LB_DIST_OUT") or args.out
    os.makedirs(out, exist_ok=True)
    release_zip = os.path.join(out, base + ".zip")
    symbols_zip = os.path.join(out, base + "-symbols.zip")
    write_zip(release_zip, base, release)
    write_zip(symbols_zip, base + "-symbols", symbols)
    archives = {os.path.basename(p): read(p) for p in (release_zip, symbols_zip)}
    with open(os.path.join(out, "SHA256SUMS"), "wb") as f:
        f.write(sums_text(archives))
    for name in sorted(release):
        if name.endswith(".dll"):
            print(f"{name}: {len(symbols[name])} bytes, {len(release[name])} stripped")
    print(release_zip)
    print(authenticode.summary(signer, [os.path.basename(dll) for dll in args.dll]))
    return 0


if __name__ == "__main__":
    sys.exit(main())
