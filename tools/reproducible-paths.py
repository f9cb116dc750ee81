#!/usr/bin/env python3
"""Runs one compile or link of the release build so that no folder of the
build machine reaches what it writes.

  reproducible-paths.py FOLDER=NAME COMMAND...

FOLDER is the source tree (the release's build folder lies inside it), NAME
the fixed name it has in the debug information (/ludobox). The command runs
in its own working folder, as given, with every absolute path under FOLDER
made relative to that folder, and:
- a compile (an argument -c) gets -ffile-prefix-map=RELATIVE=NAME, so that
  the debug information names the sources under NAME, and its working
  folder's name under NAME as its compilation folder;
- a link gets -pdbsourcepath: its working folder's name under NAME, from
  which lld names the objects and libraries of the PDB.

A prefix map alone is not enough: clang's CodeView build record (LF_BUILDINFO)
keeps the compiler's whole command line, prefix map included, and lld's PDB
keeps the link's command line and working folder. Relative paths are the same
wherever the tree lies, so two builds at two places give the same bytes. A
command whose working folder is not inside FOLDER runs unchanged.
"""
import os
import re
import sys


def relative_to_folder(argument, folder, cwd):
    """The argument with each absolute path under folder written relative to
    cwd (folder itself as the relative path of folder)."""
    pattern = re.escape(folder) + r"(?=/|$)"
    return re.sub(pattern, lambda _: os.path.relpath(folder, cwd), argument)


def main():
    if len(sys.argv) < 3 or "=" not in sys.argv[1]:
        print(__doc__, file=sys.stderr)
        return 2
    folder, name = sys.argv[1].split("=", 1)
    folder = os.path.realpath(folder)
    command = sys.argv[2:]
    cwd = os.path.realpath(os.getcwd())
    if os.path.commonpath([folder, cwd]) != folder:
        os.execvp(command[0], command)
    inside = os.path.relpath(cwd, folder)
    named_cwd = name if inside == "." else f"{name}/{inside}"
    arguments = [relative_to_folder(argument, folder, cwd) for argument in command[1:]]
    if "-c" in arguments:
        relative = os.path.relpath(folder, cwd)
        arguments += [f"-ffile-prefix-map={relative}={name}", f"-ffile-compilation-dir={named_cwd}"]
    else:
        arguments += [f"-Wl,--Xlink=-pdbsourcepath:{named_cwd}"]
    os.execvp(command[0], [command[0]] + arguments)


if __name__ == "__main__":
    sys.exit(main())
