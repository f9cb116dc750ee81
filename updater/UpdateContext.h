// TUpdateContext: the folders one run of the content update works with,
// settled once before anything is changed and handed, unchanged, to every
// step: the update pass, the positions pass, the trim, the journal and the
// rescue. Every folder is a full path ending in a backslash, as Windows
// resolves it (core/FolderIdentity.h), so that no step compares or resolves
// them again.
#pragma once

#include "core/String.h"

struct TUpdateContext {
    TString libraryFolder;  // the library folder record
    TString stagingFolder;  // library + "staging\"
    TString contentFolder;  // library + "content\"
    // The earlier version's console folder the run works from: the record,
    // or the one the journal of an interrupted run names.
    TString consoleFolder;
    // console + "content\zylmedia\": where the earlier version kept each
    // title's files; empty until a console folder is settled.
    TString earlierMediaFolder;
    // The same folder as the disk spells it, for reaching the titles' files:
    // a name in another letter case than the disk's makes the file system
    // search its folder for it on every call. The log keeps the spelling
    // above.
    TString earlierMediaOnDisk;
    // The console folder is the library folder (or may be: MayBeSameFolder,
    // core/FolderIdentity.h), however the two records reach it: an overlay
    // install.
    bool overlay = false;
};

// Reads the library and console folder records and settles the context from
// them. False when either is missing (the library's folders are settled when
// its record is there); the library folder is made when it is not there yet.
bool ReadUpdateContext(TUpdateContext& context);

// The console folder the run works from, and what follows from it. One that
// cannot be resolved stays as given; the rescue then retires none of its files.
void SettleConsoleFolder(TUpdateContext& context, const TString& consoleFolder);
