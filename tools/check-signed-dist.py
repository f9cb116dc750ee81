#!/usr/bin/env python3
"""Checks the signed release: the zip that make dist signed with the throwaway
key of tools/make-test-signer.sh, and make dist with that key given the other
way, and without a key.

  check-signed-dist.py SIGNER DIST WORK

SIGNER is the throwaway key's folder, DIST the folder of the zip signed with
its PKCS#12 file, WORK a scratch folder. The environment is the one that zip
was made with (SOURCE_DATE_EPOCH). Each group of checks prints its failures;
exits 1 on any.

- signature: both DLLs of the zip verify against the throwaway CA
  (osslsigncode verify -CAfile) with the release's description, and against a
  CA that issued nothing here they do not.
- tampering: one byte changed in the code, in the resources or in the
  signature's value, the checksum made again: verify fails.
- image: the checksum is right; every section is, byte for byte and at the
  same address, the section of the symbols archive's unsigned DLL (but for
  the file offsets of the debug directory: the stripped file is laid out
  anew), so that tools/symbolize.sh names each export from its address in
  the signed DLL.
- unsigned: make dist without a key says so in one line; its DLLs carry no
  certificate table and are the signed ones' bytes up to it (bar the checksum
  and the table's entry); every other member and the symbols archive are the
  same.
- key as PEM: the same key and certificate given as LB_SIGN_CERT and
  LB_SIGN_KEY sign to the same zip, byte for byte.
- settings: a mixture of key settings that names no one key, a missing file,
  or a signing time that is no number is refused, before anything is signed.
"""
import glob
import os
import re
import struct
import subprocess
import sys

TOOLS = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, TOOLS)
import authenticode  # noqa: E402
import pe_image  # noqa: E402
from release_checks import Report, members  # noqa: E402

SIGNING_SETTINGS = ("LB_SIGN_PFX", "LB_SIGN_CERT", "LB_SIGN_KEY", "LB_SIGN_PASS_FILE",
                    "LB_SIGN_URL", "LB_SIGN_TIMESTAMP_URL", "LB_DIST_OUT")


def verify(path, ca):
    run = subprocess.run(["osslsigncode", "verify", "-CAfile", ca, "-in", path],
                         stdin=subprocess.DEVNULL, capture_output=True, text=True)
    return run.returncode == 0, run.stdout + run.stderr


def write(path, data):
    with open(path, "wb") as f:
        f.write(data)


def signature_value_at(image):
    """An offset inside the RSA signature value: the last bytes of the
    PKCS#7 blob, whose signer information ends with it (no unsigned
    attributes without a time-stamp)."""
    table_at, _ = pe_image.certificate_table(image)
    blob = table_at + 8  # WIN_CERTIFICATE: length, revision, type
    first_length_byte = image[blob + 1]
    if first_length_byte < 0x80:
        header, length = 2, first_length_byte
    else:
        count = first_length_byte & 0x7F
        header, length = 2 + count, int.from_bytes(image[blob + 2:blob + 2 + count], "big")
    return blob + header + length - 16


def middle_of(image, wanted):
    for section in pe_image.sections(image):
        if wanted(section) and section["raw_size"]:
            return section["raw_at"] + min(section["virtual_size"], section["raw_size"]) // 2
    raise pe_image.NotPeImage("no such section")


TAMPERINGS = [
    ("a byte of code",
     lambda image: middle_of(image, lambda s: s["flags"] & pe_image.SECTION_HOLDS_CODE)),
    ("a byte of the resources (version information)",
     lambda image: middle_of(image, lambda s: s["name"] == ".rsrc")),
    ("a byte of the signature's value", signature_value_at),
]


def check_signature(report, dlls, signer, work):
    for name, image in dlls.items():
        path = os.path.join(work, name)
        write(path, image)
        ok, output = verify(path, os.path.join(signer, "ca.pem"))
        if report.check("signature", ok, f"{name} does not verify against the CA:\n{output}"):
            report.check("signature", authenticode.DESCRIPTION in output,
                         f"{name}: the signature has no description \"{authenticode.DESCRIPTION}\"")
            report.check("signature", re.search(r"Message digest algorithm\s*:\s*SHA256", output),
                         f"{name}: the signature's digest is not SHA-256")
        ok, _ = verify(path, os.path.join(signer, "other-ca.pem"))
        report.check("signature", not ok, f"{name} verifies against a CA that did not issue its key")


def check_tampering(report, dlls, signer, work):
    for name, image in dlls.items():
        for what, offset_of in TAMPERINGS:
            changed = bytearray(image)
            at = offset_of(image)
            changed[at] ^= 0x01
            path = os.path.join(work, "tampered-" + name)
            write(path, pe_image.with_checksum(bytes(changed)))
            ok, _ = verify(path, os.path.join(signer, "ca.pem"))
            report.check("tampering", not ok, f"{name} still verifies with {what} changed (at {at:#x})")


def symbolized(symbols_path, address):
    run = subprocess.run(["bash", os.path.join(TOOLS, "symbolize.sh"), symbols_path, hex(address)],
                         capture_output=True, text=True)
    return run.stdout + run.stderr


DEBUG_ENTRY_SIZE = 28
DEBUG_ENTRY_FILE_OFFSET = 24  # PointerToRawData


def mapped_bytes(image, section):
    """What the loader maps of a section, with the file offset of each debug
    directory entry's data zeroed: the stripped DLL keeps every section at its
    address, but its file is laid out anew, and those fields say where in the
    file the CodeView record lies."""
    data = bytearray(pe_image.section_bytes(image, section))
    directory, size = pe_image.debug_directory(image)
    for entry in range(directory, directory + size, DEBUG_ENTRY_SIZE):
        at = entry + DEBUG_ENTRY_FILE_OFFSET - section["address"]
        if 0 <= at and at + 4 <= len(data):
            struct.pack_into("<I", data, at, 0)
    return bytes(data)


def check_image(report, dlls, symbols, work):
    for name, image in dlls.items():
        report.check("image", pe_image.stored_checksum(image) ==
                     pe_image.checksum(image, pe_image.checksum_at(image)),
                     f"{name}: the PE checksum is not the image's")
        unstripped = {s["address"]: s for s in pe_image.sections(symbols[name])}
        for section in pe_image.sections(image):
            twin = unstripped.get(section["address"])
            report.check("image", twin is not None and
                         mapped_bytes(image, section) == mapped_bytes(symbols[name], twin),
                         f"{name}: section {section['name']} at {section['address']:#x} is not the "
                         "symbols archive's")
        symbols_path = os.path.join(work, "symbols-" + name)
        write(symbols_path, symbols[name])
        exports = pe_image.exports(image)
        report.check("image", exports, f"{name}: no exports found")
        for export, address in exports.items():
            output = symbolized(symbols_path, address)
            report.check("image", re.search(rf"(^|\s)_?{export}(@\d+)? at ", output),
                         f"{name}: symbolize.sh does not name {export} at its address "
                         f"{address:#x}:\n{output}")


def without_signature_fields(image):
    """The image with its checksum and certificate table entry zeroed."""
    image = bytearray(image)
    struct.pack_into("<I", image, pe_image.checksum_at(image), 0)
    struct.pack_into("<II", image, pe_image.directory_entry_at(image, pe_image.CERTIFICATE_TABLE), 0, 0)
    return bytes(image)


def dist(folder, environ):
    """make dist into folder; its output."""
    run = subprocess.run(["bash", os.path.join(TOOLS, "dist.sh"), folder], env=environ,
                         stdin=subprocess.DEVNULL, capture_output=True, text=True)
    if run.returncode != 0:
        raise SystemExit(f"signed-dist: make dist into {folder} failed:\n{run.stdout}{run.stderr}")
    return run.stdout


def only_zips(folder):
    release = glob.glob(os.path.join(folder, "ludobox-native-*-win32.zip"))
    symbols = glob.glob(os.path.join(folder, "ludobox-native-*-win32-symbols.zip"))
    if len(release) != 1 or len(symbols) != 1:
        raise SystemExit(f"signed-dist: no single release zip and symbols archive in {folder}")
    return release[0], symbols[0]


def check_unsigned(report, signed_zip, symbols_zip, environ, work):
    folder = os.path.join(work, "without-key")
    output = dist(folder, environ)
    # What make dist printed before signing existed: a line per archive.
    said = [line for line in output.splitlines() if not line.startswith(f"dist: {folder}/")]
    report.check("unsigned", len(said) == 1 and said[0].startswith("dist: unsigned"),
                 f"make dist without a key does not say so in one line:\n{output}")
    release, symbols = only_zips(folder)
    signed = members(signed_zip)
    unsigned = members(release)
    report.check("unsigned", sorted(signed) == sorted(unsigned), "the members differ from the signed zip's")
    for name in sorted(set(signed) & set(unsigned)):
        if name.endswith(".dll"):
            plain, image = unsigned[name], signed[name]
            table_at, table_size = pe_image.certificate_table(image)
            report.check("unsigned", pe_image.certificate_table(plain) == (0, 0),
                         f"{name} has a certificate table")
            report.check("unsigned", table_at >= len(plain) and table_at + table_size == len(image)
                         and not any(image[len(plain):table_at]) and
                         without_signature_fields(image[:len(plain)]) == without_signature_fields(plain),
                         f"{name}: the signature changes more than the certificate table and the checksum")
        elif name != "SHA256SUMS":
            report.check("unsigned", signed[name] == unsigned[name], f"{name} differs from the signed zip's")
    with open(symbols, "rb") as a, open(symbols_zip, "rb") as b:
        report.check("unsigned", a.read() == b.read(), "the symbols archive differs from the signed dist's")


def check_pem_key(report, signer, signed_zip, environ, work):
    folder = os.path.join(work, "key-as-pem")
    pem = dict(environ, LB_SIGN_CERT=os.path.join(signer, "signer.pem"),
               LB_SIGN_KEY=os.path.join(signer, "signer.key"))
    output = dist(folder, pem)
    report.check("key as PEM", "dist: signed" in output, f"make dist does not say that it signed:\n{output}")
    release, _ = only_zips(folder)
    with open(release, "rb") as a, open(signed_zip, "rb") as b:
        report.check("key as PEM", a.read() == b.read(),
                     "the key given as PEM signs to other bytes than as PKCS#12")


def check_settings(report, signer):
    pfx = os.path.join(signer, "signer.pfx")
    password = os.path.join(signer, "signer.pass")
    cert = os.path.join(signer, "signer.pem")
    key = os.path.join(signer, "signer.key")
    missing = os.path.join(signer, "no-such-file")
    refused = [
        ("the certificate without its key", {"LB_SIGN_CERT": cert}),
        ("the key without its certificate", {"LB_SIGN_KEY": key}),
        ("a password file alone", {"LB_SIGN_PASS_FILE": password}),
        ("PKCS#12 and PEM together", {"LB_SIGN_PFX": pfx, "LB_SIGN_CERT": cert, "LB_SIGN_KEY": key}),
        ("a PKCS#12 file that is missing", {"LB_SIGN_PFX": missing, "LB_SIGN_PASS_FILE": password}),
        ("a password file that is missing", {"LB_SIGN_PFX": pfx, "LB_SIGN_PASS_FILE": missing}),
        ("a key file that is missing", {"LB_SIGN_CERT": cert, "LB_SIGN_KEY": missing}),
        ("a signing time that is no number", {"LB_SIGN_PFX": pfx, "SOURCE_DATE_EPOCH": "2026-01-01"}),
    ]
    for what, environ in refused:
        try:
            authenticode.signer_from(environ)
            report.check("settings", False, f"{what} is taken")
        except authenticode.SigningError:
            pass
    accepted = [
        ("no key at all", {"LB_SIGN_URL": "https://example.invalid/"}, False),
        ("PKCS#12 with its password file", {"LB_SIGN_PFX": pfx, "LB_SIGN_PASS_FILE": password}, True),
        ("PEM certificate and key", {"LB_SIGN_CERT": cert, "LB_SIGN_KEY": key}, True),
    ]
    for what, environ, signs in accepted:
        try:
            report.check("settings", (authenticode.signer_from(environ) is not None) == signs,
                         f"{what}: {'nothing signed' if signs else 'signed'}")
        except authenticode.SigningError as error:
            report.check("settings", False, f"{what} is refused: {error}")


def main():
    if len(sys.argv) != 4:
        print(__doc__, file=sys.stderr)
        return 2
    signer, dist_folder, work = (os.path.abspath(a) for a in sys.argv[1:4])
    os.makedirs(work, exist_ok=True)
    signed_zip, symbols_zip = only_zips(dist_folder)
    environ = {k: v for k, v in os.environ.items() if k not in SIGNING_SETTINGS}
    package = members(signed_zip)
    dlls = {name: data for name, data in package.items() if name.endswith(".dll")}
    symbols = members(symbols_zip)
    report = Report("signed-dist")
    report.check("signature", sorted(dlls) == ["LbInstaller.dll", "LbSave.dll"],
                 f"the zip holds the DLLs {sorted(dlls)}")
    check_signature(report, dlls, signer, work)
    check_tampering(report, dlls, signer, work)
    check_image(report, dlls, symbols, work)
    check_unsigned(report, signed_zip, symbols_zip, environ, work)
    check_pem_key(report, signer, signed_zip, environ, work)
    check_settings(report, signer)
    if report.failures:
        return 1
    print(f"signed-dist: {', '.join(sorted(dlls))} signed and verified; tampering, the unsigned "
          "make dist, the key as PEM and the settings checked")
    return 0


if __name__ == "__main__":
    sys.exit(main())
