// What the update finds of a title in the staging folder before it rebuilds
// it there: the remains of an earlier run that stopped before it filed the
// title. They may hold the only copy of files already moved out of the
// earlier version's folders, so they are set aside, never deleted, while they
// hold any such file.
#pragma once

#include "core/String.h"

// True when the folder tree holds a file other than its own top-level
// "metadata.txt" (which is rebuilt from the registry), or when the path is a
// file rather than a folder.
bool HoldsUserFiles(const TString& path);

enum class TRemainsOutcome {
    None,        // nothing of that name was there
    Removed,     // held no user files and was removed
    SetAside,    // renamed to a free name in the staging folder
    LeftInPlace  // could not be set aside; the rebuild goes into it
};

// Clears staging + name for a rebuild. `setAsidePath` receives the new path
// when the remains were set aside.
TRemainsOutcome ClearStagingRemains(const TString& staging, const TString& name,
                                    TString& setAsidePath);
