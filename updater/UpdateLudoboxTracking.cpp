/*
 * Brackets the migration of each title with two counts of its old media folder and notes the
 * result in a shared record. A drop in the count marks the folder as taken from, anything else as
 * untouched. The title's category folder is noted too, whatever the counts say.
 */
#include "updater/UpdateLudoboxTracking.h"

#include "core/Files.h"
#include "core/Names.h"
#include "core/PathCheck.h"
#include "core/Vocabulary.h"
#include "updater/DefaultCategories.h"
#include "updater/MovieActionReaders.h"

namespace {

// Files in the folder (ending in a backslash) and all its subfolders.
long CountFiles(const TString& folder) {
    long count = 0;
    char name[kPathBufferSize];
    for (int index = 0;; ++index) {
        const int flags = ListFolder(folder.CStr(), index, name);
        if (flags == 0)
            return count;
        if ((flags & kEntryFolder) != 0) {
            count += CountFiles(folder + name + '\\');
        } else {
            ++count;
        }
    }
}

}  // namespace

TTrackedUpdateAction::TTrackedUpdateAction(const TString& consoleFolder, TUpdateRecord& record)
    : mediaFolder_(consoleFolder + Word(Vocab::content) + '\\' + Word(Vocab::zylmedia) + '\\'),
      record_(record) {}

void TTrackedUpdateAction::Visit(TProgressCallback callback, FILE* log) {
    const TString movieDir =
        ReadSubKeyValue(moviesKey.OpenSubKey(titleKeyName), Word(Vocab::moviedir));
    // A title whose folder lies outside the media folder takes nothing from it.
    const bool inMediaFolder = movieDir.Length() == 0 || IsContainedRelativePath(movieDir);
    const TString oldFolder = mediaFolder_ + movieDir;
    // Must be counted before the base class moves files out; an empty movieDir counts the whole
    // media folder.
    const long before = inMediaFolder ? CountFiles(oldFolder) : 0;

    TUpdateMovieAction::Visit(callback, log);

    NoteFiledFolder();
    if (!inMediaFolder)
        return;
    // 5 files before and 3 after note the folder as taken from; 5 and 5, or 0 and 0, as untouched.
    if (CountFiles(oldFolder) < before) {
        record_.consumed.NoteTaken(movieDir);
    } else {
        record_.consumed.NoteUntouched(movieDir);
    }
}

void TTrackedUpdateAction::NoteFiledFolder() {
    const TString key = FolderNameKey(SafeFolderName(categoryName));
    record_.filedFolders.Set(key.CStr(), nullptr);
    void* value = nullptr;
    // Looks the key up again to confirm that it was stored; one failure clears the flag for the
    // whole record.
    if (!key.IsValid() || !record_.filedFolders.Lookup(key.CStr(), value))
        record_.filedComplete = false;
}
