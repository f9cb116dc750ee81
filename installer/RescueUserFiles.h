// The last step of the content update: retiring what the earlier version of
// the library left behind and rescuing the user's files into the new library.
#pragma once

#include <cstdio>

class TConsumedMedia;

// log: the update's open log; consoleFolder: the earlier version's console
// folder as read before the update; libraryFolder: the new library folder.
// Both folders are full paths ending in a backslash. `consumed` tells which
// files of the earlier version's media folder the update took over.
//
// Deletes the product key "Software\Tessarine\LudoBox" with the content
// registry, deletes the obsolete files of the console folder, moves the
// user's remaining files into the library folder when the two are different
// folders (by identity, IsSameFolder in core/FolderIdentity.h, not by how the
// two paths are spelled), and records the library folder as the console folder last, so that
// a run stopped half-way finds the console folder again when run once more.
// A console folder that is no full path ending in a backslash, or names a
// device, has no files to retire or rescue: only the registry steps are done
// then.
void RescueUserFiles(std::FILE* log, const char* consoleFolder, const char* libraryFolder,
                     const TConsumedMedia& consumed);
