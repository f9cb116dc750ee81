// One run of the install or the content update at a time, for this module,
// for the session and for each library folder on the machine. A run works on
// the user's catalogue, the console folder, the library folder's journal, log
// and titles: a second run beside it would take the first one's live journal
// for an interrupted run's, file titles from a catalogue the first one is
// retiring, and write into its log. A run that finds another going returns at
// once, having read nothing of the run and changed nothing; the run already
// going finishes the work.
//
// - In this module: while a run works, the setup program's messages are
//   dispatched on the same thread, and a message may lead the setup program
//   to call DoInstall or UpdateLudobox again.
// - In the session (TExclusiveRun): a second setup program, or a second
//   copy of the same one, in another process.
// - In a library folder (TLibraryLock): the setup programs of two users
//   whose library folder is one.
// The locks are the system's named mutexes (installer/win32/NamedLock.h,
// installer/RunLockNames.h): a process that ends without giving them back,
// killed or crashed, leaves them free, and the next run finishes its work
// from the journal. Nothing of them is on the disk.
#pragma once

#include "installer/win32/NamedLock.h"

class TExclusiveRun {
public:
    // Takes the module's one run and the session's, when no other holds them.
    TExclusiveRun();
    // Gives back what it took.
    ~TExclusiveRun();
    TExclusiveRun(const TExclusiveRun&) = delete;
    TExclusiveRun& operator=(const TExclusiveRun&) = delete;

    // True when this object holds the run: the caller may work.
    bool Holds() const { return holds_; }

private:
    bool holds_;
    TNamedLock session_;
};

class TLibraryLock {
public:
    // Takes the lock of the library folder (a full path ending in a
    // backslash, as Windows resolves it), when no other process holds it.
    // Null or the empty text: no library folder is known, so the run has
    // nothing of one to work on, and there is nothing to take.
    explicit TLibraryLock(const char* libraryFolder);
    TLibraryLock(const TLibraryLock&) = delete;
    TLibraryLock& operator=(const TLibraryLock&) = delete;

    // True when the run may work on the library folder.
    bool Holds() const { return holds_; }

private:
    TNamedLock library_;
    bool holds_;
};
