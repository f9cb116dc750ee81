#!/usr/bin/env python3
"""A crash inside the release's LbInstaller.dll, named under Wine through the
PDB of the symbols archive.

  check-crash-symbols.py PREFIX LOADER HOST SYMBOLS WORK

HOST is tests/symbols/crash_host.exe, beside the release's LbInstaller.dll;
SYMBOLS the symbols archive unpacked. The host makes the DLL crash and asks
Wine's dbghelp (the library under its debugger) where, once with the DLL's own
folder as the search path and once with the symbol store's folder of the PDB
that the DLL names (Wine's dbghelp reads PDB files, but not the store's
layout: it is given the folder itself). Checks that the crash is inside the
DLL; that from its own folder dbghelp finds no source line (no PDB lies
there: what follows comes from the PDB); and that through the store it loads
the PDB and names the function, the source file and the line that
llvm-symbolizer reads from the same PDB for the same address.

Wine's debugger itself cannot attach to a process under qemu-user (it waits
for ever), which runs the 32-bit lane: dbghelp is asked in the crashing
process, from its unhandled-exception filter.
"""
import os
import re
import shutil
import subprocess
import sys

TOOLS = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, TOOLS)
import pe_image  # noqa: E402
import symbol_store  # noqa: E402

CRASHED = 3
SYM_PDB = 3
DLL = "LbInstaller.dll"


def fail(what):
    print(f"crash-symbols: {what}", file=sys.stderr)
    return 1


def windows_path(path):
    return "Z:" + path.replace("/", "\\")


def fields(line):
    """{key: value} of a line of tab-separated key=value fields."""
    return dict(field.split("=", 1) for field in line.rstrip("\r\n").split("\t")[1:] if "=" in field)


def report(output):
    """The crash line and {where: lookup} of the host's output."""
    crash = None
    lookups = {}
    for line in output.splitlines():
        if line.startswith("crash\t"):
            crash = fields(line)
        elif line.startswith("lookup\t"):
            lookup = fields(line)
            lookups[lookup.get("where")] = lookup
    return crash, lookups


def source_file(path):
    """A source path as llvm-symbolizer spells it: Wine's dbghelp names
    /ludobox/installer/InstallRun.cpp as Z:\\ludobox\\installer\\InstallRun.cpp."""
    return re.sub(r"^[A-Za-z]:", "", path).replace("\\", "/")


def main():
    if len(sys.argv) != 6:
        print(__doc__, file=sys.stderr)
        return 2
    prefix, loader, host, symbols, work = sys.argv[1:6]
    dll_path = os.path.join(os.path.dirname(host), DLL)
    with open(dll_path, "rb") as f:
        dll = f.read()
    record = pe_image.codeview_record(dll)
    if record is None:
        return fail(f"{DLL} has no CodeView record")
    store_pdb = os.path.join(symbols, symbol_store.store_path(record))
    if not os.path.isfile(store_pdb):
        return fail(f"the symbols archive has no {store_pdb}")

    run = subprocess.run(["bash", os.path.join(TOOLS, "wine-run.sh"), prefix, loader, host,
                          windows_path(os.path.dirname(store_pdb))],
                         stdin=subprocess.DEVNULL, capture_output=True, text=True, timeout=1200)
    print(run.stdout, end="")
    crash, lookups = report(run.stdout)
    if run.returncode != CRASHED or crash is None:
        return fail(f"the host ended with {run.returncode}, without a crash report:\n{run.stderr}")
    own, store = lookups.get("own folder"), lookups.get("search path")
    if own is None or store is None or "failed" in own or "failed" in store:
        return fail(f"dbghelp did not look the address up both ways: {lookups}")

    # What llvm-symbolizer reads from the same PDB, beside a copy of the DLL.
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    shutil.copyfile(dll_path, os.path.join(work, DLL))
    shutil.copyfile(store_pdb, os.path.join(work, record["pdb"]))
    offset = int(crash["offset"], 16)
    image_base = int(pe_image.read(dll)["ImageOptionalHeader"][0]["ImageBase"], 0)
    function, source, line = symbol_store.symbolized(os.path.join(work, DLL), image_base + offset)

    problems = []
    text = [s for s in pe_image.sections(dll) if s["flags"] & pe_image.SECTION_HOLDS_CODE]
    if not any(s["address"] <= offset < s["address"] + s["virtual_size"] for s in text):
        problems.append(f"the crash at {DLL}+{offset:#x} is not in the DLL's code")
    if own.get("line", "0") != "0":
        problems.append(f"from the DLL's own folder dbghelp names a line, {own}: a PDB lies there")
    if int(store.get("symbols", "0")) != SYM_PDB or not store.get("pdb", "").endswith(record["pdb"]):
        problems.append(f"through the store dbghelp did not load {record['pdb']}: {store}")
    if function is None or source is None:
        problems.append(f"llvm-symbolizer finds nothing at {DLL}+{offset:#x}")
    elif (store.get("function"), source_file(store.get("file", "")), store.get("line")) != \
            (function, source, str(line)):
        problems.append(f"dbghelp names {store.get('function')} at {store.get('file')}:{store.get('line')}, "
                        f"llvm-symbolizer {function} at {source}:{line}")
    for problem in problems:
        fail(problem)
    if problems:
        return 1
    print(f"crash-symbols: the crash at {DLL}+{offset:#x} (exception {crash['code']}) is {function} at "
          f"{source}:{line}, named by Wine's dbghelp through {record['pdb']} of the symbol store")
    return 0


if __name__ == "__main__":
    sys.exit(main())
