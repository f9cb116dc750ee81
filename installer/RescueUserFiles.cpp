#include "installer/RescueUserFiles.h"

#include <cstring>

#include "core/Files.h"
#include "core/FolderIdentity.h"
#include "core/PathCheck.h"
#include "core/RegKey.h"
#include "core/String.h"
#include "installer/ListRemainingFiles.h"
#include "installer/MoveUserFiles.h"
#include "installer/ObsoleteFiles.h"
#include "installer/PathJoin.h"
#include "installer/WriteConsoleFolder.h"

namespace {

const char kTessarineKeyPath[] = "Software\\Tessarine";
const char kProductKey[] = "LudoBox";
const char kMediaFolder[] = "Content\\Zylmedia\\";

// A full path free of device names, ending in a backslash: a folder whose
// files the rescue may retire.
bool IsFullFolderPath(const char* folder) {
    const size_t length = std::strlen(folder);
    return length > 0 && folder[length - 1] == '\\' && IsSafeFullFolderPath(folder);
}

// The characters of the folder after those of its parent: its last name,
// closing backslash included.
const char* LastName(const char* folder, const TString& parent) {
    return folder + parent.Length();
}

void ListWhatStayed(std::FILE* log, const char* folder) {
    if (!PathExists(folder))
        return;
    std::fprintf(log, "\n%s couldn't be deleted because of:\n", folder);
    ListRemainingFiles(log, folder);
}

void RescueIntoLibrary(std::FILE* log, const char* consoleFolder, const char* libraryFolder) {
    std::fprintf(log, "Rescuing User Files (if any):\n");
    const TString consoleParent = ParentFolder(consoleFolder);
    const TString libraryParent = ParentFolder(libraryFolder);
    MoveUserFiles(log, consoleParent.CStr(), LastName(consoleFolder, consoleParent),
                  libraryParent.CStr(), LastName(libraryFolder, libraryParent));
    std::fprintf(log, "Done.\n");
    ListWhatStayed(log, consoleFolder);
}

// On an overlay install the media files that no migrated title took stay
// where they are, in the library folder itself: the log says which.
void ReportKeptMedia(std::FILE* log, const char* consoleFolder) {
    char mediaFolder[kPathBufferSize];
    if (JoinPath(mediaFolder, consoleFolder, kMediaFolder))
        ListWhatStayed(log, mediaFolder);
}

void RetireFiles(std::FILE* log, const char* consoleFolder, const char* libraryFolder,
                 const TConsumedMedia& consumed) {
    DeleteObsoleteFiles(log, consoleFolder, libraryFolder, consumed);
    // One folder however the two records spell it: an overlay install.
    if (!IsSameFolder(consoleFolder, libraryFolder)) {
        RescueIntoLibrary(log, consoleFolder, libraryFolder);
        return;
    }
    std::fprintf(log, "\nOverlay Install: No Need To Rescue User Files\n");
    ReportKeptMedia(log, consoleFolder);
}

}  // namespace

void RescueUserFiles(std::FILE* log, const char* consoleFolder, const char* libraryFolder,
                     const TConsumedMedia& consumed) {
    TRegKey tessarine(kTessarineKeyPath);
    if (!tessarine.IsClosed())
        tessarine.DeleteSubKey(kProductKey);
    if (IsFullFolderPath(consoleFolder) && IsFullFolderPath(libraryFolder))
        RetireFiles(log, consoleFolder, libraryFolder, consumed);
    WriteConsoleFolder(libraryFolder);
    tessarine.Close();
}
