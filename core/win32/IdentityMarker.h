// TIdentityMarker: tells whether two paths reach one folder without asking
// the volume manager. It makes a uniquely named, empty file in one folder,
// opened to be deleted when closed (FILE_FLAG_DELETE_ON_CLOSE, so that the
// system removes it even when the process is killed), and looks for that
// name through the other path: found, and made at the marker's own creation
// time, the paths reach one folder. A power cut can leave a marker behind:
// the name holds the system time, and a file of the name made at another
// time is not taken for the marker.
//
// Reading a folder's volume serial number (GetFileInformationByHandle) waits
// for Wine's mount manager, another process; under the emulator that runs
// the shipped 32-bit DLLs' tests that wait was seen to hang at random (two
// threads of the process blocked on one pipe, the server and the mount
// manager idle). The marker needs nothing but the file system.
#pragma once

#include "core/FolderIdentity.h"

class TIdentityMarker {
public:
    // Makes the marker in the folder (a full path ending in a backslash).
    explicit TIdentityMarker(const char* folder);
    ~TIdentityMarker();

    // The folder could be written: there is a marker to look for. When it
    // could not, WhyNotPlaced says why: Different when the folder does not
    // exist, else Unknown.
    bool IsPlaced() const { return placed_; }
    TIdentity WhyNotPlaced() const { return whyNot_; }

    // Whether the folder (a full path ending in a backslash) is the marked
    // one: the marker is seen through it. Different when it is not, or when
    // the folder does not exist; Unknown when that cannot be told.
    TIdentity SeenIn(const char* folder) const;
    // The marker's file name in the folder, for tests.
    const char* Name() const { return name_; }

private:
    TIdentityMarker(const TIdentityMarker&) = delete;
    TIdentityMarker& operator=(const TIdentityMarker&) = delete;

    void* handle_;
    char name_[64];
    unsigned long long created_;  // its creation time, in the system's 100 ns steps
    bool placed_;
    TIdentity whyNot_;
};
