// The whole listing of one folder, read before anything in it changes, split
// into its subfolders, the links to folders elsewhere (junctions and
// directory links, which are never listed into), and its other entries
// (hidden ones included).
#pragma once

#include "core/PtrGroup.h"
#include "core/String.h"

struct TFolderContents {
    TPtrGroup<TString> folders;
    // Junctions and directory links: what they hold belongs to the folder
    // they point at, so they are taken away as links, never emptied.
    TPtrGroup<TString> links;
    TPtrGroup<TString> others;
    // The sizes of the others as the listing gave them, summed; meaningful
    // only when the listing told every one of them.
    long long othersListedBytes = 0;
    bool othersAllSized = true;
    // False when there was no folder to list (nothing, or a file, there).
    bool folderFound = false;
};

// Lists the folder (a path ending in a backslash, or not) with ListFolder.
// Shared by the folder moves and deletions and by the rescue of user files.
// False when a name could not be kept: the listing is then incomplete, and a
// caller that deletes or moves must leave the folder alone.
bool ReadFolderContents(const char* folder, TFolderContents& contents);

// Whether the folder, or the folder a link points at, can be listed: false
// for one that is not there or cannot be reached (a drive or share that does
// not answer, a link whose folder is gone).
bool FolderCanBeListed(const char* folder);

// Adds the size of a part of a tree to the total, as FolderSize counts
// (core/Files.h): a part whose size is not known (negative) adds nothing, and
// a total that would pass the largest count of 64 bits is held there.
inline long long AddToFolderSize(long long total, long long part) {
    const long long kLargestFolderSize = 9223372036854775807LL;
    if (part < 0)
        return total;
    return part > kLargestFolderSize - total ? kLargestFolderSize : total + part;
}

// A folder's listing with the listings of all its subfolders, one for each
// of contents.folders in the same order: what measuring a tree has seen, for
// a move of the same tree that follows at once. Complete only when every
// folder in it was found and read whole.
struct TFolderTree {
    TFolderTree() = default;
    explicit TFolderTree(const char*) {}  // as TPtrGroup makes its items
    TFolderContents contents;
    TPtrGroup<TFolderTree> subtrees;
    bool complete = false;
};

// The length of the longest path below the tree's folder, relative to it
// (its names joined by backslashes, "zylmedia\data\part1.bin"): moved to a
// folder whose path is L long, the tree holds no path longer than
// L + 1 + this. -1 when the tree is not a complete listing, and cannot tell.
int LongestPathBelow(const TFolderTree& tree);
