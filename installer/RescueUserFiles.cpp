#include "installer/RescueUserFiles.h"

#include <cstring>

#include "core/Files.h"
#include "core/FolderIdentity.h"
#include "core/PathCheck.h"
#include "core/ProductRecords.h"
#include "core/RegKey.h"
#include "core/Retirement.h"
#include "core/String.h"
#include "installer/DeleteEarlierCatalogue.h"
#include "installer/ListRemainingFiles.h"
#include "installer/MoveUserFiles.h"
#include "installer/ObsoleteFiles.h"
#include "updater/OutOfMemory.h"
#include "updater/RunStop.h"
#include "updater/UpdateContext.h"

namespace {

// A safe full folder path (IsSafeFullFolderPath) that ends in a backslash, as
// every resolved folder does: a folder whose files the rescue may retire.
bool IsRetirableFolder(const TString& folder) {
    return folder.Length() > 0 && folder.CharAt(folder.Length() - 1) == '\\' &&
           IsSafeFullFolderPath(folder.CStr());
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

void RescueIntoLibrary(std::FILE* log, const char* consoleFolder, const char* libraryFolder,
                       TRunStop& stop) {
    std::fprintf(log, "Rescuing User Files (if any):\n");
    const TString consoleParent = ParentFolder(consoleFolder);
    const TString libraryParent = ParentFolder(libraryFolder);
    MoveUserFiles(log, consoleParent.CStr(), LastName(consoleFolder, consoleParent),
                  libraryParent.CStr(), LastName(libraryFolder, libraryParent), &stop);
    if (stop.Stopped())
        return;
    std::fprintf(log, "Done.\n");
    ListWhatStayed(log, consoleFolder);
}

// On an overlay install the media files that no migrated title took stay
// where they are, in the library folder itself: the log says which.
void ReportKeptMedia(std::FILE* log, const char* consoleFolder) {
    TString entry(kObsoleteMediaFolder);
    entry.ReplaceAll("/", "\\");
    char mediaFolder[kPathBufferSize];
    if (entry.IsValid() && FormatPath(mediaFolder, "%s%s", consoleFolder, entry.CStr()))
        ListWhatStayed(log, mediaFolder);
}

void RetireFiles(std::FILE* log, const TUpdateContext& context, const TRetirement& retirement,
                 TRunStop& stop) {
    const char* consoleFolder = context.consoleFolder.CStr();
    const char* libraryFolder = context.libraryFolder.CStr();
    DeleteObsoleteFiles(log, consoleFolder, libraryFolder, retirement);
    if (!context.overlay) {
        RescueIntoLibrary(log, consoleFolder, libraryFolder, stop);
        return;
    }
    std::fprintf(log, "\nOverlay Install: No Need To Rescue User Files\n");
    ReportKeptMedia(log, consoleFolder);
}

}  // namespace

void RescueUserFiles(std::FILE* log, const TUpdateContext& context, const TRetirement& retirement,
                     const TCatalogueKeys& readKeys, TRunStop& stop) {
    TRegKey tessarine(kVendorKeyPath);
    DeleteEarlierCatalogue(tessarine, readKeys);
    // A key whose name could not be read stayed: the earlier catalogue is not
    // gone, and nothing of the earlier version may be retired yet.
    if (RanOutOfMemory(stop, "deleting the earlier catalogue"))
        return;
    if (!stop.Stopped() && IsRetirableFolder(context.consoleFolder) &&
        IsRetirableFolder(context.libraryFolder))
        RetireFiles(log, context, retirement, stop);
    if (!RanOutOfMemory(stop, "retiring the earlier files") && !stop.Stopped())
        WriteConsoleFolder(context.libraryFolder.CStr());
    tessarine.Close();
}
