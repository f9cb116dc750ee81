#!/usr/bin/env python3
"""Checks the shipped DLLs for the oldest Windows they must load on (XP SP3).

  check-shipped-dlls.py OBJDUMP ALLOW-LIST VERSION DLL...

For each DLL: every import (DLL!function) is on the allow-list of functions
checked to exist on Windows XP SP3; the PE subsystem version is 5.01 or lower;
the version resource carries the release version, the product name and a file
description. Prints each offending name; exits 1 on any failure.
"""
import os
import re
import subprocess
import sys


def imports(dump):
    found = []
    dll = None
    for line in dump.splitlines():
        named = re.search(r"DLL Name: (\S+)", line)
        if named:
            dll = named.group(1)
        elif dll and (entry := re.match(r"^\t[0-9a-f]+\t +\d+ +(\S+)$", line)):
            found.append(f"{dll}!{entry.group(1)}")
        elif not line.strip():
            dll = None
    return found


def subsystem_version(dump):
    major = re.search(r"MajorSubsystemVersion\s+(\d+)", dump)
    minor = re.search(r"MinorSubsystemVersion\s+(\d+)", dump)
    if not major or not minor:
        return None
    return int(major.group(1)), int(minor.group(1))


def version_string(image, key):
    """The value of a StringFileInfo entry: the UTF-16 key, its NUL, padding to
    a 4-byte boundary, then the UTF-16 value up to its NUL."""
    needle = (key + "\0").encode("utf-16-le")
    at = image.find(needle)
    while at != -1 and at % 2:
        at = image.find(needle, at + 1)
    if at == -1:
        return None
    at += len(needle)
    at += (4 - at % 4) % 4
    end = at
    while end + 1 < len(image) and image[end:end + 2] != b"\0\0":
        end += 2
    return image[at:end].decode("utf-16-le")


def check(objdump, allowed, version, path):
    problems = []
    name = os.path.basename(path)
    dump = subprocess.run([objdump, "-p", path], check=True, capture_output=True, text=True).stdout
    found = imports(dump)
    if not found:
        problems.append("no imports found in objdump's output")
    for entry in found:
        if entry not in allowed:
            problems.append(f"imports {entry}, which is not on the XP SP3 allow-list")
    subsystem = subsystem_version(dump)
    if subsystem is None or subsystem > (5, 1):
        problems.append(f"PE subsystem version {subsystem}; Windows XP loads 5.01 or lower")
    with open(path, "rb") as f:
        image = f.read()
    base = os.path.splitext(name)[0]
    expected = {"ProductName": "Ludobox", "FileVersion": version, "ProductVersion": version,
                "OriginalFilename": name, "InternalName": base}
    for key, want in expected.items():
        got = version_string(image, key)
        if got != want:
            problems.append(f"version resource {key} is {got!r}, expected {want!r}")
    if not version_string(image, "FileDescription"):
        problems.append("version resource has no FileDescription")
    for problem in problems:
        print(f"{name}: {problem}", file=sys.stderr)
    if not problems:
        print(f"{name}: {len(found)} imports, all on the XP SP3 allow-list; "
              f"subsystem {subsystem[0]}.{subsystem[1]:02d}; version {version}, "
              f"\"{version_string(image, 'FileDescription')}\"")
    return not problems


def main():
    if len(sys.argv) < 5:
        print(__doc__, file=sys.stderr)
        return 2
    objdump, allow_list, version = sys.argv[1:4]
    with open(allow_list) as f:
        allowed = {line.strip() for line in f if line.strip() and not line.startswith("#")}
    results = [check(objdump, allowed, version, path) for path in sys.argv[4:]]
    if not all(results):
        print(f"Add an import to {allow_list} only after checking that Windows XP SP3 has it.",
              file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
