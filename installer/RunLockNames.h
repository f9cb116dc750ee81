// The names of the locks that a run of the install or the content update
// holds, which every process of the machine sees (installer/ExclusiveRun.h).
//
// The session's lock: one run at a time among the processes of a session.
// The user's catalogue, the console folder record and the library folder
// record live in the user's own registry, which every process of the
// session reads: two runs of one session work on one catalogue, whatever
// library folder each was given.
//
// A library folder's lock: one run at a time in that folder, among the
// processes of every session, for a library folder that two users share.
// It is named after the folder as Windows resolves it (ResolveFolderPath,
// core/FolderIdentity.h), so that every spelling that resolves to one path
// meets one lock; letter case (A to Z) and one closing backslash do not
// count, as for IsSamePathText. The path's text never reaches the name: it
// is hashed, so that the name is always as long and made of the same
// characters, and no text of a path can reach outside the lock's namespace
// or past the system's length for a name.
#pragma once

#include <cstddef>

extern const char kSessionRunLockName[];

// "Global\Ludobox.Library." and 16 hexadecimal digits, and the NUL.
const std::size_t kLibraryLockNameSize = 40;

// The lock's name for the library folder (a resolved path; null reads as
// the empty text).
void FormatLibraryLockName(const char* libraryFolder, char (&name)[kLibraryLockNameSize]);
