#!/usr/bin/env python3
"""Checks the symbols archive against the release zip.

  check-symbols.py RELEASE-ZIP SYMBOLS-ZIP SOURCE-TREE WORK

For each DLL of the release zip:
- pdb: its debug directory's CodeView record names its PDB by file name
  alone (<name>.pdb); the symbols archive holds that PDB where a symbol store
  keeps it for the record's GUID and age (tools/symbol_store.py), and the
  PDB's own GUID and age (llvm-pdbutil) are the record's; the archive's
  unstripped DLL carries the same record;
- exports: every export resolves through the PDB to its own function and a
  line of its source under /ludobox (tools/symbolize-pdb.py, the shipped DLL
  beside its PDB: the shipped DLL holds no line information of its own);
- paths in the DLL: the shipped DLL names no folder of the build machine (the
  source tree, a folder under /usr, /tmp, /home, /root, /work, /var or /opt)
  and no source file as the debug information names it (/ludobox/core/...);
- paths in the PDB: the PDB names no folder of the build machine either: the
  source tree appears in it only as /ludobox, and every source file it lists
  lies under /ludobox or in the toolchain's folders under /usr.
Prints each failure; exits 1 on any.
"""
import os
import re
import subprocess
import sys

TOOLS = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, TOOLS)
import pe_image  # noqa: E402
from release_checks import Report, members  # noqa: E402
import symbol_store  # noqa: E402

SOURCE_ROOT = "/ludobox"
# The tree's own folders, as the debug information names them.
SOURCE_FILE = re.compile(rb"/ludobox/(core|save|installer|updater|include|hosts|tests|build)/")
# Folders of a build machine (not a web address's path: "http://x/usr/").
MACHINE_FOLDER = re.compile(rb"(^|[^A-Za-z0-9_.:/])/(usr|tmp|home|root|work|var|opt)/")
MACHINE_FOLDERS = (b"/tmp/", b"/home/", b"/root/", b"/work/")


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)


def strings(data, shortest=5):
    """The runs of printable ASCII in the bytes, and those of their UTF-16 text."""
    narrow = re.findall(rb"[\x20-\x7e]{%d,}" % shortest, data)
    wide = re.findall(rb"(?:[\x20-\x7e]\x00){%d,}" % shortest, data)
    return narrow + [text.replace(b"\0", b"") for text in wide]


def check_pdb(report, name, dll, unstripped, symbols):
    """The PDB of the store for the DLL's record; None when there is none."""
    record = pe_image.codeview_record(dll)
    if not report.check("pdb", record is not None, f"{name} has no CodeView record"):
        return None
    stem = os.path.splitext(name)[0]
    report.check("pdb", record["pdb"] == stem + ".pdb",
                 f"{name} names its PDB {record['pdb']!r}, not {stem}.pdb by its file name alone")
    report.check("pdb", pe_image.codeview_record(unstripped) == record,
                 f"the symbols archive's {name} carries another CodeView record")
    try:
        place = symbol_store.store_path(record)
    except symbol_store.StoreError as error:
        report.check("pdb", False, f"{name}: {error}")
        return None
    if not report.check("pdb", place in symbols, f"the symbols archive has no {place}"):
        return None
    return place


def check_signature(report, name, record, pdb_path):
    try:
        signature = symbol_store.pdb_signature(pdb_path)
    except symbol_store.StoreError as error:
        report.check("pdb", False, str(error))
        return
    report.check("pdb", signature == symbol_store.record_signature(record),
                 f"{os.path.basename(pdb_path)} has GUID and age {signature}, {name} names "
                 f"{symbol_store.record_signature(record)}")


def check_exports(report, name, dll, dll_path):
    """Through tools/symbolize-pdb.py, as integrators turn an address into a line."""
    exports = pe_image.exports(dll)
    report.check("exports", exports, f"{name}: no exports found")
    if not exports:
        return
    run = subprocess.run([sys.executable, os.path.join(TOOLS, "symbolize-pdb.py"), dll_path] +
                         [hex(address) for address in exports.values()], capture_output=True, text=True)
    named = {}
    for line in run.stdout.splitlines():
        place = re.fullmatch(r"0x[0-9a-f]+: (\S+) at (.+):(\d+)", line)
        if place:
            named.setdefault(place.group(1), (place.group(2), int(place.group(3))))
    for export, address in sorted(exports.items()):
        source, line = named.get(export, (None, 0))
        report.check("exports", source and not source.startswith("/") and line > 0,
                     f"{name}: symbolize-pdb.py does not name {export} at {address:#x} with a line of "
                     f"its source:\n{run.stdout}{run.stderr}")


def check_none(report, group, name, what, found):
    """One failure for all the strings found, with the first few of them."""
    report.check(group, not found, f"{name} names {what} in {len(found)} places, such as "
                 f"{', '.join(repr(text) for text in found[:3])}")


def check_dll_paths(report, name, dll, source_tree):
    found = strings(dll)
    check_none(report, "paths in the DLL", name, "the source tree",
               [text for text in found if source_tree.encode() in text])
    check_none(report, "paths in the DLL", name, "a source file or a folder of the build machine",
               [text for text in found if SOURCE_FILE.search(text) or MACHINE_FOLDER.search(text)])


def pdb_source_files(pdb_path):
    run = subprocess.run(["llvm-pdbutil", "dump", "-files", pdb_path], capture_output=True, text=True)
    # Lines "- (MD5: ...) /ludobox/core/Files.cpp" under each module.
    return sorted({re.sub(r"^- (\([^)]*\) )?", "", line.strip()) for line in run.stdout.splitlines()
                   if line.startswith("- ")})


def check_pdb_paths(report, pdb_path, source_tree):
    name = os.path.basename(pdb_path)
    with open(pdb_path, "rb") as f:
        data = f.read()
    found = strings(data)
    check_none(report, "paths in the PDB", name, "the source tree",
               [text for text in found if source_tree.encode() in text])
    check_none(report, "paths in the PDB", name, "a folder of the build machine",
               [text for text in found if any(folder in text for folder in MACHINE_FOLDERS)])
    files = pdb_source_files(pdb_path)
    report.check("paths in the PDB", any(f.startswith(SOURCE_ROOT + "/") for f in files),
                 f"{name} lists no source file under {SOURCE_ROOT}")
    check_none(report, "paths in the PDB", name, "source files elsewhere than /ludobox and /usr",
               [f for f in files if not f.startswith((SOURCE_ROOT + "/", "/usr/"))])


def main():
    if len(sys.argv) != 5:
        print(__doc__, file=sys.stderr)
        return 2
    release_zip, symbols_zip, source_tree, work = sys.argv[1:5]
    source_tree = os.path.realpath(source_tree)
    release = members(release_zip)
    symbols = members(symbols_zip)
    report = Report("symbols")
    dlls = sorted(name for name in release if name.endswith(".dll") and "/" not in name)
    report.check("pdb", dlls == ["LbInstaller.dll", "LbSave.dll"], f"the zip holds the DLLs {dlls}")
    for name in dlls:
        dll = release[name]
        place = check_pdb(report, name, dll, symbols.get(name, b""), symbols)
        check_dll_paths(report, name, dll, source_tree)
        if place is None:
            continue
        # The shipped DLL with its PDB beside it, where a debugger also looks.
        folder = os.path.join(work, os.path.splitext(name)[0])
        dll_path = os.path.join(folder, name)
        pdb_path = os.path.join(folder, os.path.basename(place))
        write(dll_path, dll)
        write(pdb_path, symbols[place])
        check_signature(report, name, pe_image.codeview_record(dll), pdb_path)
        check_exports(report, name, dll, dll_path)
        check_pdb_paths(report, pdb_path, source_tree)
    if report.failures:
        return 1
    print(f"symbols: {', '.join(dlls)}: PDB in the store by GUID and age, every export to its "
          "function and line, no path of the build in DLL or PDB")
    return 0


if __name__ == "__main__":
    sys.exit(main())
