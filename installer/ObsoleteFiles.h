// Deleting the files and folders that the earlier version of the library left
// in its console folder and that the new version has no use for
// (kObsoleteFiles, core/Retirement.h).
#pragma once

#include <cstdio>

class TRetirement;

// Deletes every obsolete entry that exists below the console folder (a full
// path ending in a backslash, as resolved). A file loses its read-only
// attribute first; a folder is deleted with everything in it, except the
// media folder, of which only what `retirement` allows goes. An entry the
// rule keeps for holding the library folder, by its path or through a link,
// or for perhaps holding it (MayRetireEntry) is not deleted.
// Writes "Failed to delete: %s\n" with the full path of each entry that could
// not be deleted, or was kept for holding the library.
void DeleteObsoleteFiles(std::FILE* log, const char* consoleFolder, const char* libraryFolder,
                         const TRetirement& retirement);
