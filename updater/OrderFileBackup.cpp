#include "updater/OrderFileBackup.h"

#include "core/Files.h"
#include "core/String.h"
#include "core/Vocabulary.h"
#include "updater/JournalRecord.h"
#include "updater/UpdateJournal.h"

namespace {

// Saved in place of the bytes: the file was not there.
const char kMissingFile[] = "-";
// Saved in place of the bytes: the file was there but could not be read.
const char kUnreadableFile[] = "?";

void RestoreOrderFile(const TSavedOrderFile& order, const TString& contentFolder) {
    if (order.saved == kUnreadableFile)
        return;
    const TString path = contentFolder + order.folderName + '\\' + Word(Vocab::metadata_txt);
    if (order.saved == kMissingFile) {
        if (PathExists(path.CStr()))
            RemoveFile(path.CStr());
        return;
    }
    TString bytes;
    if (HexBytes(order.saved, bytes))
        WriteWholeFile(path.CStr(), bytes.CStr(), bytes.Length());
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

void RestoreOrderFiles(TUpdateJournal& journal, const TString& contentFolder) {
    journal.ForEachOrderFile(
        [&](const TSavedOrderFile& order) { RestoreOrderFile(order, contentFolder); });
}
