#!/usr/bin/env python3
"""Takes the DLLs out of the release zip into a folder, after checking every
member of the zip against the zip's own SHA256SUMS.

  unpack-dist.py ZIP FOLDER
"""
import hashlib
import os
import sys
import zipfile


def main():
    if len(sys.argv) != 3:
        print("usage: unpack-dist.py ZIP FOLDER", file=sys.stderr)
        return 2
    zip_path, folder = sys.argv[1], sys.argv[2]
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
    os.makedirs(folder, exist_ok=True)
    for name in sorted(members):
        if "/" not in name and name.endswith(".dll"):
            target = os.path.join(folder, name)
            tmp = target + ".tmp"
            with open(tmp, "wb") as f:
                f.write(members[name])
            os.replace(tmp, target)
            print(f"unpack-dist: {name} ({listed[name][:16]}...) from {os.path.basename(zip_path)}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
