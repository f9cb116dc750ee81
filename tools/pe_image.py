"""A 32-bit PE image as the release tools see it.

What they read of it (the sections, the certificate table's entry of the data
directory, the CodeView record of the debug directory, the exports) is
llvm-readobj's reading. What they write is three header fields at their fixed
offsets (the time stamp, the checksum and the certificate table's entry) and
the checksum itself, which no kept tool makes; the stored checksum, which
llvm-readobj does not show, is read at its offset too.
"""
import os
import re
import struct
import subprocess
import tempfile

SECTION_HOLDS_CODE = 0x20
CERTIFICATE_TABLE = 4  # data directory entry: file offset and size, not an RVA


class NotPeImage(Exception):
    pass


# What llvm-readobj reads


def readobj_tree(text):
    """llvm-readobj's output as nested dicts: "Key: value" is a string; a
    group "Key {" or "Key [" a dict, kept in a list under its key (Section,
    Export and DebugEntry repeat); a flag list "Key [ (0x60000020)" is the
    string of its value, the flags' names inside it passed over."""
    root = {}
    stack = [root]
    for line in text.splitlines():
        line = line.strip()
        if line in ("}", "]"):
            stack.pop()
        elif flags := re.fullmatch(r"(\w+) \[ \((0x[0-9A-Fa-f]+)\)", line):
            stack[-1][flags.group(1)] = flags.group(2)
            stack.append({})
        elif group := re.fullmatch(r"(\w+) [{\[]", line):
            child = {}
            stack[-1].setdefault(group.group(1), []).append(child)
            stack.append(child)
        elif entry := re.fullmatch(r"(\w+): ?(.*)", line):
            stack[-1].setdefault(entry.group(1), entry.group(2))
    return root


def read(image):
    """llvm-readobj's reading of the image (bytes): headers, sections, debug
    directory, exports."""
    with tempfile.TemporaryDirectory() as work:
        path = os.path.join(work, "image.dll")
        with open(path, "wb") as f:
            f.write(image)
        run = subprocess.run(["llvm-readobj", "--file-headers", "--sections", "--coff-debug-directory",
                              "--coff-exports", path], capture_output=True, text=True)
    if run.returncode != 0 or "ImageOptionalHeader" not in run.stdout:
        raise NotPeImage(run.stderr.strip() or "llvm-readobj reads no PE image")
    return readobj_tree(run.stdout)


def _number(text):
    return int(text.split()[0], 0)


def _optional_header(image):
    return read(image)["ImageOptionalHeader"][0]


def sections(image):
    """[{name, address, virtual_size, raw_at, raw_size, flags}] in header order."""
    found = []
    for section in read(image).get("Sections", [{}])[0].get("Section", []):
        found.append({"name": section["Name"].rsplit(" (", 1)[0],
                      "address": _number(section["VirtualAddress"]),
                      "virtual_size": _number(section["VirtualSize"]),
                      "raw_at": _number(section["PointerToRawData"]),
                      "raw_size": _number(section["RawDataSize"]),
                      "flags": _number(section["Characteristics"])})
    return found


def section_bytes(image, section):
    """What the loader maps of a section from the file (its padding left out)."""
    size = min(section["virtual_size"], section["raw_size"])
    return image[section["raw_at"]:section["raw_at"] + size]


def certificate_table(image):
    """(file offset, size) of the certificate table; (0, 0) for none."""
    entries = _optional_header(image)["DataDirectory"][0]
    return _number(entries["CertificateTableRVA"]), _number(entries["CertificateTableSize"])


def exports(image):
    """{name: RVA} of the exports that have a name."""
    return {export["Name"]: _number(export["RVA"])
            for export in read(image).get("Export", []) if export["Name"]}


def codeview_record(image):
    """The debug directory's CodeView record: {"guid": 16 bytes, "age": int,
    "pdb": the PDB's name as the DLL gives it}, or None."""
    for directory in read(image).get("DebugDirectory", []):
        for entry in directory.get("DebugEntry", []):
            if entry.get("Type", "").startswith("CodeView") and "PDBInfo" in entry:
                info = entry["PDBInfo"][0]
                return {"guid": bytes.fromhex(info["PDBGUID"].strip("()")),
                        "age": _number(info["PDBAge"]), "pdb": info.get("PDBFileName", "")}
    return None


# Fields written by hand, at their offsets


def header_at(image):
    """The offset of the "PE\\0\\0" signature."""
    if len(image) < 0x40:
        raise NotPeImage("too short for a DOS header")
    pe = struct.unpack_from("<I", image, 0x3C)[0]
    if image[pe:pe + 4] != b"PE\0\0":
        raise NotPeImage("no PE signature")
    return pe


def time_stamp_at(image):
    return header_at(image) + 8  # COFF header: TimeDateStamp


def checksum_at(image):
    return header_at(image) + 24 + 64  # optional header: CheckSum


def directory_entry_at(image, index):
    """The offset of data directory entry index (address, size)."""
    optional = header_at(image) + 24
    magic = struct.unpack_from("<H", image, optional)[0]
    first = {0x10B: 96, 0x20B: 112}.get(magic)
    if first is None:
        raise NotPeImage(f"unknown optional header magic {magic:#x}")
    return optional + first + 8 * index


def checksum(image, at):
    """The PE image checksum: 16-bit words summed with end-around carry, the
    checksum field counted as zero, plus the file length."""
    total = 0
    padded = image + b"\0" * (len(image) % 2)
    for word_at in range(0, len(padded), 2):
        if at <= word_at < at + 4:
            continue
        total += padded[word_at] | (padded[word_at + 1] << 8)
        total = (total & 0xFFFF) + (total >> 16)
    return (total & 0xFFFF) + len(image)


def debug_directory(image):
    """(RVA, size) of the debug directory; (0, 0) for none."""
    entries = _optional_header(image)["DataDirectory"][0]
    return _number(entries["DebugRVA"]), _number(entries["DebugSize"])


def stored_checksum(image):
    """The checksum field (llvm-readobj does not show it)."""
    return struct.unpack_from("<I", image, checksum_at(image))[0]


def with_checksum(image):
    """The image with its checksum field made again."""
    image = bytearray(image)
    at = checksum_at(image)
    struct.pack_into("<I", image, at, checksum(bytes(image), at))
    return bytes(image)
