"""The parts of a 32-bit PE image that the release tools read and write: the
header fields a signature or a strip touches (time stamp, checksum,
certificate table), the sections, and the exports."""
import struct

CERTIFICATE_TABLE = 4  # data directory entry: file offset and size, not an RVA
EXPORT_TABLE = 0
SECTION_HOLDS_CODE = 0x20


class NotPeImage(Exception):
    pass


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


def directory(image, index):
    """(address, size) of data directory entry index."""
    return struct.unpack_from("<II", image, directory_entry_at(image, index))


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


def stored_checksum(image):
    return struct.unpack_from("<I", image, checksum_at(image))[0]


def with_checksum(image):
    """The image with its checksum field made again."""
    image = bytearray(image)
    at = checksum_at(image)
    struct.pack_into("<I", image, at, checksum(bytes(image), at))
    return bytes(image)


def sections(image):
    """[{name, address, virtual_size, raw_at, raw_size, flags}] in header order."""
    pe = header_at(image)
    count, optional_size = struct.unpack_from("<H12xH", image, pe + 6)
    table = pe + 24 + optional_size
    found = []
    for at in range(table, table + 40 * count, 40):
        name = image[at:at + 8].rstrip(b"\0").decode("latin-1")
        virtual_size, address, raw_size, raw_at = struct.unpack_from("<IIII", image, at + 8)
        flags = struct.unpack_from("<I", image, at + 36)[0]
        found.append({"name": name, "address": address, "virtual_size": virtual_size,
                      "raw_at": raw_at, "raw_size": raw_size, "flags": flags})
    return found


def section_bytes(image, section):
    """What the loader maps of a section from the file (its padding left out)."""
    size = min(section["virtual_size"], section["raw_size"])
    return image[section["raw_at"]:section["raw_at"] + size]


def file_offset(image, address):
    """The file offset of an RVA inside a section's raw data."""
    for section in sections(image):
        start = section["address"]
        if start <= address < start + section["raw_size"]:
            return section["raw_at"] + address - start
    raise NotPeImage(f"RVA {address:#x} is in no section's raw data")


def exports(image):
    """{name: RVA} of the exports that have a name."""
    table, size = directory(image, EXPORT_TABLE)
    if not size:
        return {}
    at = file_offset(image, table)
    # NumberOfNames, AddressOfFunctions, AddressOfNames, AddressOfNameOrdinals
    count, functions, names, ordinals = struct.unpack_from("<IIII", image, at + 24)
    found = {}
    for index in range(count):
        name_rva = struct.unpack_from("<I", image, file_offset(image, names) + 4 * index)[0]
        ordinal = struct.unpack_from("<H", image, file_offset(image, ordinals) + 2 * index)[0]
        name_at = file_offset(image, name_rva)
        name = image[name_at:image.index(b"\0", name_at)].decode("ascii")
        found[name] = struct.unpack_from("<I", image, file_offset(image, functions) + 4 * ordinal)[0]
    return found
