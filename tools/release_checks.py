"""What the checks of the release share: the members of its archives, and a
report that prints each failure under its check's name and group and counts
them."""
import sys
import zipfile


class Report:
    def __init__(self, check_name):
        self.check_name = check_name
        self.failures = 0

    def check(self, group, ok, what):
        if not ok:
            self.failures += 1
            print(f"{self.check_name}: {group}: {what}", file=sys.stderr)
        return ok


def members(zip_path):
    """{name inside the package's folder: bytes}"""
    with zipfile.ZipFile(zip_path) as archive:
        return {info.filename.split("/", 1)[1]: archive.read(info) for info in archive.infolist()}
