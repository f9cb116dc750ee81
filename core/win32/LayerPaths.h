// The paths the file layer's own sources take, and how they are spelled for
// the system. For core/win32 only.
#pragma once

#include <cstring>

#include "core/Files.h"
#include "core/String.h"

// A path that does not fit a path buffer names nothing: Windows refuses it in
// every call, and so does this layer, so that no call takes a path that
// another one would refuse (Wine accepts such a path in some calls only).
// Nor does the text of the invalid string: a path that could not be made.
inline bool FitsPathBuffer(const char* path) {
    return path != nullptr && !IsInvalidText(path) &&
           std::strlen(path) < static_cast<std::size_t>(kPathBufferSize);
}

// True for the root of a volume, with or without its closing backslash:
// "C:\", "C:", "\\server\share\", "\\server\share".
bool IsVolumeRoot(const char* path);

// The path without one closing backslash, as the system looks a name up,
// into a path buffer; a volume's root keeps its own ("C:\"), which names the
// root itself. False when the path does not fit.
bool BarePath(const char* path, char* bare);

// The folder that holds what the bare path names, as a bare path ("C:\a\b"
// gives "C:\a", "C:\a" gives "C:\"); false for a root, or a name with no
// folder before it.
bool BareParent(const char* bare, char* parent);
