// Replacing a file whole: the new bytes are written beside it under another
// name, and only then swapped into its place, so that a full disk or a kill
// never leaves the file cut short or empty.
#pragma once

// Writes `length` bytes (binary) to `beside`, then puts that file in the place
// of `path` (made when missing). With `commit`, the new file is forced to the
// disk before the swap. False when any step failed: `path` is then as it
// was, and nothing is left at `beside`.
bool ReplaceWholeFile(const char* path, const char* beside, const char* bytes, int length,
                      bool commit);
