// The files and folders that the earlier version of the library left in its
// console folder and that the new version has no use for.
#pragma once

#include <cstdio>

class TConsumedMedia;

const int kObsoleteFileCount = 9;

// The entries, relative to the console folder with "/" as separator; an entry
// that ends in "/" names a folder.
extern const char* const kObsoleteFiles[kObsoleteFileCount];

// The entry that names the earlier version's media folder, where it kept each
// title's files.
extern const char* const kObsoleteMediaFolder;

// Deletes every entry that exists below the console folder (a full path
// ending in a backslash). A file loses its read-only attribute first; a
// folder is deleted with everything in it, except the media folder, of which
// only what `consumed` allows goes. An entry that is the library folder or
// holds it (IsInsideFolder, core/FolderIdentity.h: a library installed into
// the console folder's "Download" folder) is not deleted. Writes "Failed to
// delete: %s\n" with the full path of each entry that could not be deleted,
// or was kept for holding the library.
void DeleteObsoleteFiles(std::FILE* log, const char* consoleFolder, const char* libraryFolder,
                         const TConsumedMedia& consumed);
