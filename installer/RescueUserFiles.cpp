#include "installer/RescueUserFiles.h"

#include <cstring>

#include "core/Files.h"
#include "core/FolderIdentity.h"
#include "core/PathCheck.h"
#include "core/ProductRecords.h"
#include "core/RegKey.h"
#include "core/Retirement.h"
#include "core/String.h"
#include "installer/ListRemainingFiles.h"
#include "installer/MoveUserFiles.h"
#include "installer/ObsoleteFiles.h"
#include "installer/RetireEarlierCatalogue.h"
#include "updater/CatalogueLeft.h"
#include "updater/OutOfMemory.h"
#include "updater/RunStop.h"
#include "updater/TitlesLeft.h"
#include "updater/UpdateContext.h"
#include "updater/UpdateJournal.h"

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

// keptFolder: a folder of the console folder that stays where it is, or null.
void RescueIntoLibrary(std::FILE* log, const char* consoleFolder, const char* libraryFolder,
                       const char* keptFolder, TRunStop& stop) {
    std::fprintf(log, "Rescuing User Files (if any):\n");
    const TString consoleParent = ParentFolder(consoleFolder);
    const TString libraryParent = ParentFolder(libraryFolder);
    MoveUserFiles(log, consoleParent.CStr(), LastName(consoleFolder, consoleParent),
                  libraryParent.CStr(), LastName(libraryFolder, libraryParent), &stop, keptFolder);
    if (stop.Stopped())
        return;
    std::fprintf(log, "Done.\n");
    ListWhatStayed(log, consoleFolder);
}

// The earlier media folder, below the console folder; false when it does
// not fit.
bool EarlierMediaFolder(const char* consoleFolder, char* mediaFolder) {
    TString entry(kObsoleteMediaFolder);
    entry.ReplaceAll("/", "\\");
    return entry.IsValid() && FormatPath(mediaFolder, "%s%s", consoleFolder, entry.CStr());
}

// On an overlay install the media files that no migrated title took stay
// where they are, in the library folder itself: the log says which.
void ReportKeptMedia(std::FILE* log, const char* consoleFolder) {
    char mediaFolder[kPathBufferSize];
    if (EarlierMediaFolder(consoleFolder, mediaFolder))
        ListWhatStayed(log, mediaFolder);
}

// titlesStay: titles stay in the earlier catalogue, and the media folder with
// their files stays where it is.
void RetireFiles(std::FILE* log, const TUpdateContext& context, const TRetirement& retirement,
                 bool titlesStay, TRunStop& stop) {
    const char* consoleFolder = context.consoleFolder.CStr();
    const char* libraryFolder = context.libraryFolder.CStr();
    DeleteObsoleteFiles(log, consoleFolder, libraryFolder, retirement);
    if (!context.overlay) {
        char mediaFolder[kPathBufferSize];
        // A media folder whose path does not fit has nothing that moves.
        const bool keepsMedia = titlesStay && EarlierMediaFolder(consoleFolder, mediaFolder);
        RescueIntoLibrary(log, consoleFolder, libraryFolder, keepsMedia ? mediaFolder : nullptr,
                          stop);
        return;
    }
    std::fprintf(log, "\nOverlay Install: No Need To Rescue User Files\n");
    ReportKeptMedia(log, consoleFolder);
}

}  // namespace

bool RescueUserFiles(std::FILE* log, const TUpdateContext& context, TUpdateJournal& journal,
                     const TCatalogueKeys& readKeys, TTitlesLeft& left) {
    TRunStop& stop = journal.RunStop();
    TRegKey tessarine(kVendorKeyPath);
    TString kept;
    const bool catalogueRetired = RetireEarlierCatalogue(tessarine, journal, readKeys, kept);
    tessarine.Close();
    // A key whose name could not be read stayed: the earlier catalogue is not
    // gone, and nothing of the earlier version may be retired yet.
    if (RanOutOfMemory(stop, "deleting the earlier catalogue") || stop.Stopped())
        return false;
    TRetirement& retirement = journal.Retirement();
    if (catalogueRetired)
        retirement.NoteCatalogueRetired();
    else
        ReadCatalogueLeft(journal, left, &retirement, kept);
    // What stays of the catalogue must be known whole before a file goes.
    if (RanOutOfMemory(stop, "reading what is left of the earlier catalogue"))
        return false;
    if (IsRetirableFolder(context.consoleFolder) && IsRetirableFolder(context.libraryFolder))
        RetireFiles(log, context, retirement, !catalogueRetired, stop);
    if (RanOutOfMemory(stop, "retiring the earlier files") || stop.Stopped() || !catalogueRetired)
        return false;
    // The record moves only while the earlier folder can be told about: one
    // that went away during the rescue may still hold the user's files.
    if (IsRetirableFolder(context.consoleFolder) &&
        LookAt(context.consoleFolder.CStr()) == TLook::CannotTell) {
        stop.Stop(
            "The earlier version's folder cannot be reached: %s (%s). The update stops here; "
            "the files left are moved by a later run.",
            context.consoleFolder.CStr(), FileFaultWords(LastFileFault()));
        return false;
    }
    WriteConsoleFolder(context.libraryFolder.CStr());
    return true;
}
