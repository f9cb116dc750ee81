#include "updater/OrderFileBackup.h"

#include "core/Files.h"
#include "core/String.h"
#include "core/Vocabulary.h"
#include "core/WholeFileReplace.h"
#include "updater/JournalRecord.h"
#include "updater/PositionManager.h"
#include "updater/UpdateJournal.h"

namespace {

// Saved in place of the bytes: the file was not there.
const char kMissingFile[] = "-";
// Saved in place of the bytes: the file was there but could not be read.
const char kUnreadableFile[] = "?";

// False when the order file could not be put back as it was saved: it is
// then as it was before, whole.
bool RestoreOrderFile(const TSavedOrderFile& order, const TString& contentFolder, TString& path) {
    if (order.saved == kUnreadableFile)
        return true;
    const TString folder = contentFolder + order.folderName + '\\';
    path = folder + Word(Vocab::metadata_txt);
    if (order.saved == kMissingFile)
        return !PathExists(path.CStr()) || RemoveFile(path.CStr());
    TString bytes;
    if (!HexBytes(order.saved, bytes))
        return false;
    // Written beside and swapped in, as the positions pass writes it: a full
    // disk leaves the file as it was, never cut short.
    return ReplaceWholeFile(path.CStr(), (folder + kNewOrderFileName).CStr(), bytes.CStr(),
                            bytes.Length(), false);
}

}  // namespace

bool SaveOrderFile(TUpdateJournal& journal, const TString& categoryFolderName,
                   const TString& path) {
    if (journal.HasOrderFile(categoryFolderName))
        return true;
    // Most categories have no order file yet: one look tells it, without an
    // open that fails first.
    if (!PathExists(path.CStr())) {
        journal.RecordOrderFile(categoryFolderName, TString(kMissingFile));
        return false;
    }
    int length = 0;
    char* bytes = ReadWholeFileBytes(path.CStr(), length);
    TString saved(kUnreadableFile);
    if (bytes != nullptr) {
        const bool kept = HexText(bytes, length, saved);
        delete[] bytes;
        if (!kept)
            return true;
    }
    journal.RecordOrderFile(categoryFolderName, saved);
    return true;
}

bool RestoreOrderFiles(TUpdateJournal& journal, const TString& contentFolder) {
    bool restored = true;
    journal.ForEachOrderFile([&](const TSavedOrderFile& order) {
        TString path;
        if (!restored || RestoreOrderFile(order, contentFolder, path))
            return;
        restored = false;
        journal.RunStop().Stop(
            "A category's order file could not be put back as it was: %s. The update stops "
            "here; the earlier titles are left for a later run.",
            path.CStr());
    });
    return restored;
}
