#include "updater/UpdateMovieAction.h"

#include "core/Files.h"
#include "core/Names.h"
#include "core/PathCheck.h"
#include "updater/DoUpdate2.h"
#include "updater/FeaturedTitles.h"
#include "updater/UpdateJournal.h"
#include "updater/UpdateMovieActionRemains.h"

namespace {

void AddNote(TString& notes, const char* what, const TString& path) {
    notes += TString(what) + ": " + path + '\n';
}

void LogTitle(FILE* log, bool ok, const TString& categoryFolderName, const TString& titleFolderName,
              const TString& notes) {
    if (log == nullptr)
        return;
    WriteTitleLogLine(log, ok, categoryFolderName, titleFolderName);
    std::fputs(notes.CStr(), log);
}

}  // namespace

void WriteTitleLogLine(FILE* log, bool ok, const TString& categoryFolderName,
                       const TString& titleFolderName) {
    std::fprintf(log, "%s - [%s: %s]\n", ok ? "Success" : "Failure", categoryFolderName.CStr(),
                 titleFolderName.CStr());
}

// What rebuilding one title gave.
struct TUpdateMovieAction::TMigration {
    bool ok = false;
    TString url;
    TString movieDir;
    TMediaUse use = TMediaUse::Outside;
};

void TUpdateMovieAction::UseJournal(TUpdateJournal* journal, const TString& consoleFolder) {
    journal_ = journal;
    consoleFolder_ = consoleFolder;
    consoleFolderGiven_ = true;
}

void TUpdateMovieAction::Visit(LbProgressCallback callback, FILE* log) {
    const int index = visited_++;
    if (callback != nullptr)
        callback((categoryName + ": " + titleName).CStr());
    const TString titleFolderName = SafeFolderName(titleName);
    const TString categoryFolderName = SafeFolderName(categoryName);
    const TJournalTitle* earlier = journal_ != nullptr ? journal_->Title(index) : nullptr;
    if (earlier != nullptr && earlier->keyName != titleKeyName)
        earlier = nullptr;  // not the title the interrupted run had here
    if (earlier != nullptr && earlier->state == TJournalTitle::Done) {
        LogTitle(log, earlier->ok, earlier->categoryName, earlier->titleName, TString());
        return;
    }

    TString notes;
    TMigration migration;
    if (earlier != nullptr && earlier->state != TJournalTitle::Begun) {
        // Rebuilt already; only its filing was cut short.
        migration.ok = true;
        migration.use = earlier->use;
        migration.movieDir = earlier->movieDir;
        FinishFiling(*earlier, categoryFolderName, titleFolderName, notes);
    } else {
        bool holdsEarlierFiles = earlier != nullptr && earlier->holdsEarlierFiles;
        if (earlier == nullptr) {
            holdsEarlierFiles = !ClearRemains(titleFolderName, notes);
            if (journal_ != nullptr)
                journal_->BeginTitle(index, titleKeyName, holdsEarlierFiles);
        }
        const TRegKey titleKey = moviesKey.OpenSubKey(titleKeyName);
        Migrate(titleKey, titleFolderName, earlier != nullptr, !holdsEarlierFiles, migration,
                notes);
        if (migration.ok) {
            File(index, categoryFolderName, titleFolderName, migration, holdsEarlierFiles, notes);
        }
    }
    if (journal_ != nullptr) {
        journal_->EndTitle(index, migration.ok, categoryFolderName, titleFolderName, migration.use,
                           migration.movieDir);
    }
    LogTitle(log, migration.ok, categoryFolderName, titleFolderName, notes);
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
void TUpdateMovieAction::Migrate(const TRegKey& titleKey, const TString& titleFolderName,
                                 bool resuming, bool ownCopy, TMigration& migration,
                                 TString& notes) {
    TDoUpdate2 title(titleKey, stagingFolder + titleFolderName + '\\');
    if (consoleFolderGiven_)
        title.SetConsoleFolder(consoleFolder_);
    if (resuming)
        title.ResumeMoves(ownCopy);
    migration.movieDir = title.MovieDir();
    migration.ok = title.Open() && title.Rewrite();
    if (migration.ok)
        migration.url = title.GetSourceUrl();
    NoteKeptFiles(title, notes);
    // A title whose folder lies outside the media folder takes nothing from it.
    if (migration.movieDir.Length() == 0 || IsContainedRelativePath(migration.movieDir)) {
        migration.use = title.MovedFiles() > 0 ? TMediaUse::Taken : TMediaUse::Untouched;
    }
}

void TUpdateMovieAction::NoteKeptFiles(const TDoUpdate2& title, TString& notes) {
    const TPtrGroup<TString>& kept = title.KeptFiles();
    const TString mediaFolder = title.EarlierMediaFolder();
    for (int i = 0; i < kept.Count(); ++i) {
        AddNote(notes, "Not migrated", mediaFolder + *kept.At(i));
        if (journal_ != nullptr)
            journal_->KeepFile(*kept.At(i));
    }
}

void TUpdateMovieAction::File(int index, const TString& categoryFolderName,
                              const TString& titleFolderName, const TMigration& migration,
                              bool holdsEarlierFiles, TString& notes) {
    const TString categoryFolder = contentFolder + categoryFolderName;
    MakePath(categoryFolder.CStr());
    const TString filingName = UniqueName(categoryFolder.CStr(), titleFolderName.CStr());
    const TString stagedCopy = stagingFolder + titleFolderName;
    if (filingName != titleFolderName && IsFeaturedTitle(migration.url)) {
        // The library's own copy of a featured title stays; the migrated one
        // goes, unless it also holds what an earlier run left.
        if (holdsEarlierFiles) {
            AddNote(notes, "Kept in staging", stagedCopy);
            return;
        }
        if (journal_ != nullptr)
            journal_->DiscardTitle(index, migration.use, migration.movieDir);
        if (!DeleteFolder(stagingFolder.CStr(), titleFolderName.CStr()) &&
            PathExists(stagedCopy.CStr())) {
            AddNote(notes, "Kept in staging", stagedCopy);
        }
        return;
    }
    if (journal_ != nullptr)
        journal_->FileTitle(index, filingName, migration.use, migration.movieDir);
    if (MoveFolder(stagingFolder.CStr(), titleFolderName.CStr(), categoryFolder.CStr(),
                   filingName.CStr())) {
        return;
    }
    if (PathExists(stagedCopy.CStr()))
        AddNote(notes, "Kept in staging", stagedCopy);
}

// Completes the filing (or the discarding) that an interrupted run began.
void TUpdateMovieAction::FinishFiling(const TJournalTitle& earlier,
                                      const TString& categoryFolderName,
                                      const TString& titleFolderName, TString& notes) {
    const TString stagedCopy = stagingFolder + titleFolderName;
    if (earlier.state == TJournalTitle::Discarding) {
        if (PathExists(stagedCopy.CStr()) &&
            !DeleteFolder(stagingFolder.CStr(), titleFolderName.CStr()) &&
            PathExists(stagedCopy.CStr())) {
            AddNote(notes, "Kept in staging", stagedCopy);
        }
        return;
    }
    const TString categoryFolder = contentFolder + categoryFolderName;
    MakePath(categoryFolder.CStr());
    if (!FinishMoveFolder(stagingFolder.CStr(), titleFolderName.CStr(), categoryFolder.CStr(),
                          earlier.filingName.CStr()) &&
        PathExists(stagedCopy.CStr())) {
        AddNote(notes, "Kept in staging", stagedCopy);
    }
}
