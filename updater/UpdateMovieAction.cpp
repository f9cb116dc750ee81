#include "updater/UpdateMovieAction.h"

#include "core/Files.h"
#include "core/FolderContents.h"
#include "core/Names.h"
#include "core/PathCheck.h"
#include "core/Vocabulary.h"
#include "updater/CatalogueKeys.h"
#include "updater/CatalogueTranscript.h"
#include "updater/DoUpdate2.h"
#include "updater/FeaturedTitles.h"
#include "updater/MovieActionReaders.h"
#include "updater/OutOfMemory.h"
#include "updater/UpdateJournal.h"
#include "updater/UpdateLog.h"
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
    if (!notes.IsValid() || notes.Length() > 0)
        std::fputs(notes.CStr(), log);
}

// True when every path of the listed tree, moved to the folder, fits a path
// buffer: a file beyond that would be out of reach of every program that
// keeps paths as this system does.
bool FitsBelow(const TFolderTree& tree, const TString& folder) {
    const int longest = LongestPathBelow(tree);
    return longest >= 0 && folder.IsValid() && folder.Length() + 1 + longest < kPathBufferSize;
}

}  // namespace

// What rebuilding one title gave.
struct TUpdateMovieAction::TMigration {
    bool ok = false;
    TString url;
    TString movieDir;
    TMediaUse use = TMediaUse::Outside;
    // The staged title folder as measured for its metadata.txt, for its move.
    TFolderTree stagedListing;
};

TUpdateMovieAction::TUpdateMovieAction(const TUpdateContext& context, TUpdateJournal& journal,
                                       TCatalogueTranscript& transcript, TCatalogueKeys& readKeys)
    : context_(context),
      journal_(journal),
      transcript_(transcript),
      readKeys_(readKeys),
      categoriesEntry_(TCatalogueKeys::kLost),
      moviesEntry_(TCatalogueKeys::kLost),
      titleEntry_(TCatalogueKeys::kLost) {}

bool TUpdateMovieAction::Stopped() const {
    return journal_.RunStop().Stopped();
}

void TUpdateMovieAction::BeginCategory() {
    transcript_.AddCategory(categoryName);
    RecordCategoryKeys();
}

// The keys the walk has opened by name down to the titles of this category.
void TUpdateMovieAction::RecordCategoryKeys() {
    if (categoriesEntry_ == TCatalogueKeys::kLost) {
        const int content = readKeys_.Add(TCatalogueKeys::kProductKey, Word(Vocab::content));
        categoriesEntry_ = readKeys_.Add(content, Word(Vocab::categories));
    }
    const int category = readKeys_.Add(categoriesEntry_, categoryKeyName);
    moviesEntry_ = moviesKey.IsClosed() ? TCatalogueKeys::kLost
                                        : readKeys_.Add(category, Word(Vocab::movies2));
}

void TUpdateMovieAction::Visit(LbProgressCallback callback, FILE* log) {
    const int index = visited_++;
    titleEntry_ = readKeys_.Add(moviesEntry_, titleKeyName);
    bool positionFound = false;
    transcript_.AddTitle(titleName, ReadTitlePosition(moviesKey, titleKeyName, positionFound));
    if (positionFound)
        readKeys_.Add(titleEntry_, Word(Vocab::position));
    if (callback != nullptr)
        callback((categoryName + ": " + titleName).CStr());
    const TString titleFolderName = SafeFolderName(titleName);
    const TString categoryFolderName = SafeFolderName(categoryName);
    const TTitlePlan plan = journal_.PlanFor(index, titleKeyName);
    if (RanOutOfMemory(journal_.RunStop(), "reading a title"))
        return;
    if (plan.step == TTitlePlan::AlreadyDone) {
        LogTitle(log, plan.earlier->ok, plan.earlier->categoryName, plan.earlier->titleName,
                 TString());
        return;
    }

    TString notes;
    TMigration migration;
    switch (plan.step) {
        case TTitlePlan::Rebuild:
        case TTitlePlan::ResumeRebuild:
            Rebuild(index, plan, categoryFolderName, titleFolderName, migration, notes);
            break;
        case TTitlePlan::FinishFiling:
        case TTitlePlan::FinishDiscarding:
            // Rebuilt already; only its filing was cut short.
            migration.ok = true;
            migration.use = plan.earlier->use;
            migration.movieDir = plan.earlier->movieDir;
            if (plan.step == TTitlePlan::FinishFiling) {
                FinishFiling(plan.earlier->filingName, categoryFolderName, titleFolderName, notes);
            } else {
                FinishDiscarding(titleFolderName, notes);
            }
            break;
        case TTitlePlan::AlreadyDone:
            break;
    }
    // A title rebuilt from texts that could not all be made is not recorded:
    // the next run rebuilds it. A stopped title is left where it stands, as a
    // kill would leave it.
    if (RanOutOfMemory(journal_.RunStop(), "rebuilding a title") || Stopped())
        return;
    journal_.EndTitle(index, migration.ok, categoryFolderName, titleFolderName, migration.use,
                      migration.movieDir);
    LogTitle(log, migration.ok, categoryFolderName, titleFolderName, notes);
}

// Rebuilds the title in the staging folder and files it. A fresh rebuild
// first clears what an earlier run left of it there and records its start; a
// resumed one goes on in the staging copy the interrupted run began.
void TUpdateMovieAction::Rebuild(int index, const TTitlePlan& plan,
                                 const TString& categoryFolderName, const TString& titleFolderName,
                                 TMigration& migration, TString& notes) {
    const bool resuming = plan.step == TTitlePlan::ResumeRebuild;
    bool holdsEarlierFiles = resuming && plan.earlier->holdsEarlierFiles;
    if (!resuming) {
        holdsEarlierFiles = !ClearRemains(titleFolderName, notes);
        if (RanOutOfMemory(journal_.RunStop(), "clearing a title's staging folder"))
            return;
        journal_.BeginTitle(index, titleKeyName, holdsEarlierFiles);
        if (RanOutOfMemory(journal_.RunStop(), "recording a title") || Stopped())
            return;
    }
    Migrate(moviesKey, titleKeyName, titleFolderName, resuming, !holdsEarlierFiles, migration,
            notes);
    // A title that misses a file or an address for want of memory is not
    // filed; the next run goes on with its staging copy.
    if (RanOutOfMemory(journal_.RunStop(), "rebuilding a title"))
        return;
    if (migration.ok)
        File(index, categoryFolderName, titleFolderName, migration, holdsEarlierFiles, notes);
}

// False when remains of an earlier run could not be cleared: the rebuild then
// goes into them, and the copy must not be removed.
bool TUpdateMovieAction::ClearRemains(const TString& titleFolderName, TString& notes) {
    TString setAside;
    switch (ClearStagingRemains(context_.stagingFolder, titleFolderName, setAside)) {
        case TRemainsOutcome::SetAside:
            AddNote(notes, "Earlier remains set aside", setAside);
            return true;
        case TRemainsOutcome::LeftInPlace:
            AddNote(notes, "Earlier remains left in place",
                    context_.stagingFolder + titleFolderName);
            return false;
        case TRemainsOutcome::None:
        case TRemainsOutcome::Removed:
            break;
    }
    return true;
}

// Rebuilds the title in the staging folder; metadata.txt is complete when
// this returns.
void TUpdateMovieAction::Migrate(const TRegKey& moviesKey, const TString& titleKeyName,
                                 const TString& titleFolderName, bool resuming, bool ownCopy,
                                 TMigration& migration, TString& notes) {
    // The title's keys are read by their paths below the movies key, without
    // a handle to the title key of its own.
    TDoUpdate2 title(moviesKey, titleKeyName, context_.stagingFolder + titleFolderName + '\\',
                     context_.earlierMediaOnDisk);
    if (resuming)
        title.ResumeMoves(ownCopy);
    title.KeepListingIn(migration.stagedListing);
    title.RecordReadKeysIn(readKeys_, titleEntry_);
    migration.movieDir = title.MovieDir();
    const bool opened = title.Open();
    migration.ok = opened && title.Rewrite();
    if (migration.ok)
        migration.url = title.GetSourceUrl();
    else if (opened)
        StopForFailedWrite(title);
    // A stopped title records nothing more: the next run rebuilds it.
    if (Stopped())
        return;
    NoteKeptFiles(title, notes);
    const TPtrGroup<TString>& emptied = title.SourceFolders();
    for (int i = 0; i < emptied.Count(); ++i)
        journal_.NoteEmptiedFolder(*emptied.At(i));
    // A title whose folder lies outside the media folder takes nothing from it.
    if (migration.movieDir.Length() == 0 || IsContainedRelativePath(migration.movieDir)) {
        migration.use = title.MovedFiles() > 0 ? TMediaUse::Taken : TMediaUse::Untouched;
    }
}

// A title whose file could not be moved, or whose metadata.txt could not be
// written whole, stops the run where it is: it is not filed, and the next run
// takes it up again from the journal.
void TUpdateMovieAction::StopForFailedWrite(const TDoUpdate2& title) {
    TRunStop& stop = journal_.RunStop();
    if (title.FailedMove().Length() > 0) {
        stop.Stop(
            "A file could not be moved: %s. The update stops here; the earlier titles are "
            "left for a later run.",
            title.FailedMove().CStr());
        return;
    }
    stop.Stop(
        "A title's metadata.txt could not be written: %s%s. The update stops here; the "
        "earlier titles are left for a later run.",
        title.GetFolder().CStr(), Word(Vocab::metadata_txt).CStr());
}

void TUpdateMovieAction::NoteKeptFiles(const TDoUpdate2& title, TString& notes) {
    const TPtrGroup<TString>& kept = title.KeptFiles();
    for (int i = 0; i < kept.Count(); ++i) {
        AddNote(notes, "Not migrated", context_.earlierMediaFolder + *kept.At(i));
        journal_.KeepFile(*kept.At(i));
    }
}

void TUpdateMovieAction::File(int index, const TString& categoryFolderName,
                              const TString& titleFolderName, const TMigration& migration,
                              bool holdsEarlierFiles, TString& notes) {
    const TString categoryFolder = context_.contentFolder + categoryFolderName;
    if (categoryFolder != madeCategoryFolder_ && MakePath(categoryFolder.CStr()))
        madeCategoryFolder_ = categoryFolder;
    const TString filingName = UniqueName(categoryFolder.CStr(), titleFolderName.CStr());
    const TString stagedCopy = context_.stagingFolder + titleFolderName;
    const bool featured = IsFeaturedTitle(migration.url);
    // The library's own copy must be there to win: a filing name that is not
    // the title's own for another reason (a path too long for a number to
    // be tried) discards nothing.
    const bool nameTaken = filingName != titleFolderName &&
                           PathExists((categoryFolder + '\\' + titleFolderName).CStr());
    // The filing name and the featured test decide where the title goes for
    // good: neither may rest on a text that could not be made.
    if (RanOutOfMemory(journal_.RunStop(), "filing a title"))
        return;
    if (nameTaken && featured) {
        // The library's own copy of a featured title stays; the migrated one
        // goes, unless it also holds what an earlier run left.
        if (holdsEarlierFiles) {
            AddNote(notes, "Kept in staging", stagedCopy);
            return;
        }
        journal_.DiscardTitle(index, migration.use, migration.movieDir);
        if (RanOutOfMemory(journal_.RunStop(), "recording a title") || Stopped())
            return;
        if (!DeleteFolder(context_.stagingFolder.CStr(), titleFolderName.CStr()) &&
            PathExists(stagedCopy.CStr())) {
            AddNote(notes, "Kept in staging", stagedCopy);
        }
        return;
    }
    journal_.FileTitle(index, filingName, migration.use, migration.movieDir);
    // A filing the journal could not take down would be redone under
    // another name.
    if (RanOutOfMemory(journal_.RunStop(), "recording a title") || Stopped())
        return;
    const TString filedCopy = categoryFolder + '\\' + filingName;
    // The staging folder and the category folder lie in one library folder:
    // one rename files the title whole, where every path of it fits below the
    // filing name.
    if (FitsBelow(migration.stagedListing, filedCopy) &&
        RenameFolder(stagedCopy.CStr(), filedCopy.CStr())) {
        return;
    }
    // Otherwise, or where Windows refuses the rename (another program holds a
    // file of the title open, or the content folder lies on another volume),
    // the title moves file by file, which stops at a path that does not fit.
    const bool filingNameFree = !PathExists(filedCopy.CStr());
    if (MoveListedFolder(context_.stagingFolder.CStr(), titleFolderName.CStr(),
                         categoryFolder.CStr(), filingName.CStr(), migration.stagedListing)) {
        return;
    }
    // Something the title did not make itself (another program's file) may
    // have come into the staged copy: the move lists it and takes it along,
    // so that the title is never split between the two folders.
    if (filingNameFree && PathExists(stagedCopy.CStr()) && PathExists(filedCopy.CStr()) &&
        FinishMoveFolder(context_.stagingFolder.CStr(), titleFolderName.CStr(),
                         categoryFolder.CStr(), filingName.CStr())) {
        return;
    }
    if (PathExists(stagedCopy.CStr()))
        AddNote(notes, "Kept in staging", stagedCopy);
}

// Completes the filing that an interrupted run began, under the name it chose.
void TUpdateMovieAction::FinishFiling(const TString& filingName, const TString& categoryFolderName,
                                      const TString& titleFolderName, TString& notes) {
    const TString stagedCopy = context_.stagingFolder + titleFolderName;
    const TString categoryFolder = context_.contentFolder + categoryFolderName;
    MakePath(categoryFolder.CStr());
    if (!FinishMoveFolder(context_.stagingFolder.CStr(), titleFolderName.CStr(),
                          categoryFolder.CStr(), filingName.CStr()) &&
        PathExists(stagedCopy.CStr())) {
        AddNote(notes, "Kept in staging", stagedCopy);
    }
}

// Completes the discarding of a staging copy that an interrupted run began.
void TUpdateMovieAction::FinishDiscarding(const TString& titleFolderName, TString& notes) {
    const TString stagedCopy = context_.stagingFolder + titleFolderName;
    if (PathExists(stagedCopy.CStr()) &&
        !DeleteFolder(context_.stagingFolder.CStr(), titleFolderName.CStr()) &&
        PathExists(stagedCopy.CStr())) {
        AddNote(notes, "Kept in staging", stagedCopy);
    }
}
