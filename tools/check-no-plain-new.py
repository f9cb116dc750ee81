#!/usr/bin/env python3
"""Fails when the modules' own code allocates with a plain new.

The modules allocate only through the nothrow forms (new (std::nothrow) T),
whose null result is checked where the block is taken: a plain new reports a
block that cannot be had by throwing, and nothing may be thrown in the DLLs.
Placement new (new (place) T) takes no block and is allowed.

    check-no-plain-new.py SOURCE_ROOT FOLDER...
"""
import pathlib
import re
import sys

# new followed directly by a type: new T, new T[n], new ::T.
PLAIN_NEW = re.compile(r"\bnew\b\s*(?:::\s*)?[A-Za-z_]")
COMMENT_OR_TEXT = re.compile(r'//[^\n]*|/\*.*?\*/|"(?:\\.|[^"\\\n])*"|\'(?:\\.|[^\'\\\n])*\'', re.S)


def blank(match):
    # Keeps the line count, so that a finding names its line.
    return "".join("\n" if c == "\n" else " " for c in match.group(0))


def findings(path):
    code = COMMENT_OR_TEXT.sub(blank, path.read_text(encoding="latin-1"))
    for number, line in enumerate(code.splitlines(), 1):
        if PLAIN_NEW.search(line):
            yield f"{path}:{number}: {line.strip()}"


def main():
    root = pathlib.Path(sys.argv[1])
    found = []
    for folder in sys.argv[2:]:
        for path in sorted((root / folder).rglob("*")):
            if path.suffix in (".cpp", ".h"):
                found.extend(findings(path))
    for line in found:
        print(line)
    if found:
        print("plain new in the modules' code: use new (std::nothrow) and check the result")
        return 1
    print("no plain new in", " ".join(sys.argv[2:]))
    return 0


if __name__ == "__main__":
    sys.exit(main())
