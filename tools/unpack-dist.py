#!/usr/bin/env python3
"""Takes the DLLs out of the release zip into a folder, after checking every
member of the zip against the zip's own SHA256SUMS. With --all, every member
is taken out, under its path in the zip, into the folder made anew: the
package as an integrator unpacks it, and nothing left from an earlier one (a
PDB of an earlier build in the symbol store).

  unpack-dist.py [--all] ZIP FOLDER
"""
import hashlib
import os
import shutil
import sys
import zipfile


def main():
    arguments = sys.argv[1:]
    everything = arguments[:1] == ["--all"]
    if everything:
        arguments = arguments[1:]
    if len(arguments) != 2:
        print("usage: unpack-dist.py [--all] ZIP FOLDER", file=sys.stderr)
        return 2
    zip_path, folder = arguments
    if not os.path.isfile(zip_path):
        print(f"unpack-dist: {zip_path} is missing (make dist writes it)", file=sys.stderr)
        return 1
    with zipfile.ZipFile(zip_path) as archive:
        members = {info.filename.split("/", 1)[1]: archive.read(info) for info in archive.infolist()}
    sums = members.pop("SHA256SUMS", b"").decode().splitlines()
    listed = {}
    for line in sums:
        digest, name = line.split("  ", 1)
        listed[name] = digest
    if sorted(listed) != sorted(members):
        print(f"unpack-dist: SHA256SUMS does not list the members of {zip_path}", file=sys.stderr)
        return 1
    for name, data in members.items():
        if hashlib.sha256(data).hexdigest() != listed[name]:
            print(f"unpack-dist: {name} does not match SHA256SUMS", file=sys.stderr)
            return 1
    for name in members:
        if name.startswith("/") or ".." in name.split("/"):
            print(f"unpack-dist: {name} leaves the package's folder", file=sys.stderr)
            return 1
    if everything:
        shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder, exist_ok=True)
    for name in sorted(members):
        if everything or ("/" not in name and name.endswith(".dll")):
            target = os.path.join(folder, *name.split("/"))
            os.makedirs(os.path.dirname(target), exist_ok=True)
            tmp = target + ".tmp"
            with open(tmp, "wb") as f:
                f.write(members[name])
            os.replace(tmp, target)
            if not everything:
                print(f"unpack-dist: {name} ({listed[name][:16]}...) from {os.path.basename(zip_path)}")
    if everything:
        print(f"unpack-dist: {len(members)} files of {os.path.basename(zip_path)} in {folder}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
