#!/usr/bin/env python3
"""Turns a crash address inside one of the shipped DLLs into function, file
and line, from the DLL's PDB: the counterpart of tools/symbolize.sh, which
reads the DWARF of the symbols archive's unstripped DLLs.

  tools/symbolize-pdb.py [--symbols FOLDER] DLL ADDRESS...

DLL is the shipped DLL or the symbols archive's. Its PDB is the one its
CodeView record names, with the record's GUID and age: beside the DLL, or in
the symbol store of FOLDER (the symbols archive unpacked), or in that of the
DLL's own folder (so the symbols archive's DLLs need no --symbols). ADDRESS is
hexadecimal (0x optional): an offset from the module's base, as a crash dialog
or a dump shows it (LbInstaller.dll+0x17e9), or an address at the DLL's
preferred image base; addresses below the image base are taken as offsets.
Needs llvm-symbolizer (Debian's llvm, or LLVM for Windows).
"""
import argparse
import os
import re
import shutil
import subprocess
import sys
import tempfile

TOOLS = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, TOOLS)
import pe_image  # noqa: E402
import symbol_store  # noqa: E402

SOURCE_ROOT = "/ludobox/"


def find_pdb(dll_path, record, folders):
    """The first PDB of the record's name, GUID and age beside the DLL or in a
    store of the folders, or None."""
    candidates = [os.path.join(os.path.dirname(dll_path), record["pdb"])]
    candidates += [os.path.join(folder, symbol_store.store_path(record)) for folder in folders]
    for candidate in candidates:
        if os.path.isfile(candidate) and \
                symbol_store.pdb_signature(candidate) == symbol_store.record_signature(record):
            return candidate
    return None


def frames(dll_path, address):
    """[(function, "file:line")] at the address, innermost first."""
    run = subprocess.run(["llvm-symbolizer", f"--obj={dll_path}", "--inlines", "--functions=short",
                          hex(address)], capture_output=True, text=True, check=True)
    lines = [line for line in run.stdout.splitlines() if line.strip()]
    found = []
    for function, place in zip(lines[0::2], lines[1::2]):
        at = re.fullmatch(r"(.*?):(\d+)(?::\d+)?", place)
        file, line = (at.group(1), at.group(2)) if at else (place, "0")
        if file.startswith(SOURCE_ROOT):
            file = file[len(SOURCE_ROOT):]
        found.append((function, f"{file}:{line}"))
    return found


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--symbols", action="append", default=[], metavar="FOLDER")
    parser.add_argument("dll")
    parser.add_argument("addresses", nargs="+", metavar="ADDRESS")
    args = parser.parse_args()
    with open(args.dll, "rb") as f:
        dll = f.read()
    try:
        record = pe_image.codeview_record(dll)
        image_base = int(pe_image.read(dll)["ImageOptionalHeader"][0]["ImageBase"], 0)
    except pe_image.NotPeImage as error:
        print(f"symbolize-pdb: {args.dll} is not a PE image: {error}", file=sys.stderr)
        return 1
    if record is None:
        print(f"symbolize-pdb: {args.dll} names no PDB", file=sys.stderr)
        return 1
    try:
        pdb = find_pdb(args.dll, record, args.symbols + [os.path.dirname(os.path.abspath(args.dll))])
    except symbol_store.StoreError as error:
        print(f"symbolize-pdb: {error}", file=sys.stderr)
        return 1
    if pdb is None:
        print(f"symbolize-pdb: no {record['pdb']} with the GUID and age that {args.dll} names, beside it "
              "or in the symbol store of a --symbols folder", file=sys.stderr)
        return 1
    with tempfile.TemporaryDirectory() as work:
        # llvm-symbolizer looks for the PDB beside the DLL.
        copy = os.path.join(work, os.path.basename(args.dll))
        shutil.copyfile(args.dll, copy)
        shutil.copyfile(pdb, os.path.join(work, record["pdb"]))
        for text in args.addresses:
            value = int(text.rsplit("+", 1)[-1], 16)
            if value < image_base:
                value += image_base
            found = frames(copy, value) or [("??", "??:0")]
            print(f"{value:#010x}: " + "\n (inlined by) ".join(f"{f} at {p}" for f, p in found))
    return 0


if __name__ == "__main__":
    sys.exit(main())
