#include "updater/UpdateMovieAction.h"

#include "core/Files.h"
#include "core/Names.h"
#include "updater/DoUpdate2.h"
#include "updater/FeaturedTitles.h"
#include "updater/UpdateMovieActionRemains.h"

namespace {

void AddNote(TString& notes, const char* what, const TString& path) {
    notes += TString(what) + ": " + path + '\n';
}

}  // namespace

void TUpdateMovieAction::Visit(TProgressCallback callback, FILE* log) {
    if (callback != nullptr)
        callback((categoryName + ": " + titleName).CStr());
    const TRegKey titleKey = moviesKey.OpenSubKey(titleKeyName);
    const TString titleFolderName = SafeFolderName(titleName);
    const TString categoryFolderName = SafeFolderName(categoryName);
    TString notes;
    const bool holdsEarlierFiles = !ClearRemains(titleFolderName, notes);

    TString url;
    const bool ok = Migrate(titleKey, titleFolderName, url);
    if (ok)
        File(categoryFolderName, titleFolderName, url, holdsEarlierFiles, notes);

    if (log == nullptr)
        return;
    std::fprintf(log, "%s - [%s: %s]\n", ok ? "Success" : "Failure", categoryFolderName.CStr(),
                 titleFolderName.CStr());
    std::fputs(notes.CStr(), log);
}

// False when remains of an earlier run could not be cleared: the rebuild then
// goes into them, and the copy must not be removed.
bool TUpdateMovieAction::ClearRemains(const TString& titleFolderName, TString& notes) {
    TString setAside;
    switch (ClearStagingRemains(stagingFolder, titleFolderName, setAside)) {
        case TRemainsOutcome::SetAside:
            AddNote(notes, "Earlier remains set aside", setAside);
            return true;
        case TRemainsOutcome::LeftInPlace:
            AddNote(notes, "Earlier remains left in place", stagingFolder + titleFolderName);
            return false;
        case TRemainsOutcome::None:
        case TRemainsOutcome::Removed:
            break;
    }
    return true;
}

// Rebuilds the title in the staging folder; metadata.txt is complete when
// this returns.
bool TUpdateMovieAction::Migrate(const TRegKey& titleKey, const TString& titleFolderName,
                                 TString& url) {
    TDoUpdate2 title(titleKey, stagingFolder + titleFolderName + '\\');
    if (!title.Open() || !title.Rewrite())
        return false;
    url = title.GetSourceUrl();
    return true;
}

void TUpdateMovieAction::File(const TString& categoryFolderName, const TString& titleFolderName,
                              const TString& url, bool holdsEarlierFiles, TString& notes) {
    const TString categoryFolder = contentFolder + categoryFolderName;
    MakePath(categoryFolder.CStr());
    const TString filingName = UniqueName(categoryFolder.CStr(), titleFolderName.CStr());
    const TString stagedCopy = stagingFolder + titleFolderName;
    if (filingName != titleFolderName && IsFeaturedTitle(url)) {
        // The library's own copy of a featured title stays; the migrated one
        // goes, unless it also holds what an earlier run left.
        if (holdsEarlierFiles) {
            AddNote(notes, "Kept in staging", stagedCopy);
            return;
        }
        if (!DeleteFolder(stagingFolder.CStr(), titleFolderName.CStr()) &&
            PathExists(stagedCopy.CStr())) {
            AddNote(notes, "Kept in staging", stagedCopy);
        }
        return;
    }
    if (MoveFolder(stagingFolder.CStr(), titleFolderName.CStr(), categoryFolder.CStr(),
                   filingName.CStr())) {
        return;
    }
    if (PathExists(stagedCopy.CStr()))
        AddNote(notes, "Kept in staging", stagedCopy);
}
