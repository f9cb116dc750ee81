// The whole listing of one folder, read before anything in it changes, split
// into its subfolders and its other entries (hidden ones included).
#pragma once

#include "core/PtrGroup.h"
#include "core/String.h"

struct TFolderContents {
    TPtrGroup<TString> folders;
    TPtrGroup<TString> others;
    // The sizes of the others as the listing gave them, summed; meaningful
    // only when the listing told every one of them.
    long long othersListedBytes = 0;
    bool othersAllSized = true;
};

// Lists the folder (a path ending in a backslash, or not) with ListFolder.
// Shared by the folder moves and deletions and by the rescue of user files.
// False when a name could not be kept: the listing is then incomplete, and a
// caller that deletes or moves must leave the folder alone.
bool ReadFolderContents(const char* folder, TFolderContents& contents);
