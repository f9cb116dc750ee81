"""The symbol store of the symbols archive: each DLL's PDB at
<name>.pdb/<GUID><age>/<name>.pdb, where a Windows debugger pointed at the
store (_NT_SYMBOL_PATH, Visual Studio's symbol file locations, WinDbg's
.sympath) looks for the PDB that a DLL's CodeView record names: the GUID as
32 hexadecimal digits (its first three fields as numbers, the last eight bytes
in order), the age in hexadecimal, both upper case. And what a PDB says of an
address, as llvm-symbolizer reads it.
"""
import re
import struct
import subprocess


class StoreError(Exception):
    pass


def guid_text(guid):
    """The 16 bytes of a CodeView GUID as the store spells them."""
    first, second, third = struct.unpack_from("<IHH", guid)
    return f"{first:08X}{second:04X}{third:04X}{guid[8:].hex().upper()}"


def store_path(record):
    """The store's path of the PDB that a CodeView record names (pe_image's
    codeview_record), which must name it by file name alone."""
    name = record["pdb"]
    if not name or "/" in name or "\\" in name or ":" in name:
        raise StoreError(f"the DLL names its PDB {name!r}, not by a file name alone")
    return f"{name}/{guid_text(record['guid'])}{record['age']:X}/{name}"


def pdb_signature(pdb_path):
    """(GUID as the store spells it, age) of a PDB file, as llvm-pdbutil reads
    its info stream."""
    run = subprocess.run(["llvm-pdbutil", "dump", "-summary", pdb_path], capture_output=True, text=True)
    guid = re.search(r"^\s*GUID: \{([0-9A-Fa-f-]+)\}\s*$", run.stdout, re.M)
    age = re.search(r"^\s*Age: (\d+)\s*$", run.stdout, re.M)
    if run.returncode != 0 or not guid or not age:
        raise StoreError(f"llvm-pdbutil reads no PDB summary from {pdb_path}:\n{run.stderr}")
    return guid.group(1).replace("-", "").upper(), int(age.group(1))


def record_signature(record):
    """(GUID as the store spells it, age) of a CodeView record."""
    return guid_text(record["guid"]), record["age"]


def symbolized(dll_path, address):
    """(function, file, line) that llvm-symbolizer finds through the PDB beside
    the DLL for an address at the DLL's image base (None for what it does not
    find)."""
    run = subprocess.run(["llvm-symbolizer", f"--obj={dll_path}", "--functions=short", hex(address)],
                         capture_output=True, text=True)
    lines = run.stdout.strip().splitlines()
    if run.returncode != 0 or len(lines) < 2:
        return None, None, None
    place = re.fullmatch(r"(.*?):(\d+)(?::\d+)?", lines[1])
    if not place:
        return lines[0], None, None
    return lines[0], place.group(1), int(place.group(2))
