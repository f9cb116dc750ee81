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

// Why the title stays in the earlier catalogue: the file it failed at and the
// cause, as one line.
void AddFailureNote(TString& notes, const TTitleFailure& failure) {
    TString what = failure.path;
    if (what.Length() > 0)
        what += ' ';
    AddNote(notes, "Left in the earlier library", what + failure.cause);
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

// The failure of a title with a path in the earlier media folder as the log
// spells that folder (the rebuild reaches it as the disk spells it).
TTitleFailure TUpdateMovieAction::SpelledForTheLog(const TTitleFailure& failure) const {
    const TString& onDisk = context_.earlierMediaOnDisk;
    const TString& path = failure.path;
    if (onDisk.Length() == 0 || path.Length() < onDisk.Length() ||
        path.Substring(0, onDisk.Length()) != onDisk)
        return failure;
    TTitleFailure respelled;
    respelled.Fail(context_.earlierMediaFolder + path.Substring(onDisk.Length(), path.Length()),
                   failure.cause.CStr());
    respelled.fault = failure.fault;
    return respelled.path.IsValid() ? respelled : failure;
}

// What rebuilding one title gave.
struct TUpdateMovieAction::TMigration {
    // Its staging copy's folder in the staging folder: the title folder's
    // name, or where the journal says an earlier run began the copy.
    TString stagingName;
    TTitleFailure failure;  // not Failed while the title is carried over whole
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
    transcript_.AddCategory(categoryKeyName, categoryName);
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
    titleEntry_ = readKeys_.Add(moviesEntry_, titleKeyName);
    bool positionFound = false;
    TTitleNames names;
    names.position = ReadTitlePosition(moviesKey, titleKeyName, positionFound);
    transcript_.AddTitle(titleKeyName, titleName, names.position);
    if (positionFound)
        readKeys_.Add(titleEntry_, Word(Vocab::position));
    if (callback != nullptr)
        callback((categoryName + ": " + titleName).CStr());
    names.categoryName = categoryName;
    names.titleName = titleName;
    names.titleFolderName = SafeFolderName(titleName);
    names.categoryFolderName = SafeFolderName(categoryName);
    const TTitleKey key{categoryKeyName, titleKeyName};
    const TTitlePlan plan = journal_.PlanFor(key);
    if (RanOutOfMemory(journal_.RunStop(), "reading a title"))
        return;
    TString notes;
    switch (plan.step) {
        case TTitlePlan::AlreadyDone:
            LogTitle(log, true, plan.earlier->names.categoryFolderName,
                     plan.earlier->names.titleFolderName, notes);
            return;
        case TTitlePlan::AlreadyFailed:
            AddFailureNote(notes, plan.earlier->failure);
            LogTitle(log, false, plan.earlier->names.categoryFolderName,
                     plan.earlier->names.titleFolderName, notes);
            return;
        default:
            break;
    }

    TMigration migration;
    migration.stagingName = plan.earlier != nullptr && plan.earlier->stagingName.Length() > 0
                                ? plan.earlier->stagingName
                                : names.titleFolderName;
    switch (plan.step) {
        case TTitlePlan::Rebuild:
        case TTitlePlan::ResumeRebuild:
            Rebuild(key, plan, names, migration, notes);
            break;
        case TTitlePlan::FinishFiling:
        case TTitlePlan::FinishDiscarding:
            // Rebuilt already; only its filing was cut short.
            migration.use = plan.earlier->use;
            migration.movieDir = plan.earlier->movieDir;
            if (plan.step == TTitlePlan::FinishFiling) {
                FinishFiling(plan.earlier->filingName, names, migration);
            } else {
                FinishDiscarding(migration.stagingName, notes);
            }
            break;
        case TTitlePlan::AlreadyDone:
        case TTitlePlan::AlreadyFailed:
            break;
    }
    // A title rebuilt from texts that could not all be made is not recorded:
    // the next run rebuilds it. A stopped title is left where it stands, as a
    // kill would leave it.
    if (RanOutOfMemory(journal_.RunStop(), "rebuilding a title") || Stopped())
        return;
    if (migration.failure.Failed() && StopForRunFault(migration.failure))
        return;
    if (migration.failure.Failed()) {
        // Left where it stands, as a kill would leave it; the walk goes on.
        AddFailureNote(notes, migration.failure);
        journal_.FailTitle(key, names, migration.failure);
        LogTitle(log, false, names.categoryFolderName, names.titleFolderName, notes);
        return;
    }
    journal_.EndTitle(key, names, migration.use, migration.movieDir);
    LogTitle(log, true, names.categoryFolderName, names.titleFolderName, notes);
}

// Rebuilds the title in the staging folder and files it. A fresh rebuild
// first clears what an earlier run left of it there and records its start; a
// resumed one goes on in the staging copy the interrupted run began.
void TUpdateMovieAction::Rebuild(const TTitleKey& key, const TTitlePlan& plan,
                                 const TTitleNames& names, TMigration& migration, TString& notes) {
    const bool resuming = plan.step == TTitlePlan::ResumeRebuild;
    bool holdsEarlierFiles = resuming && plan.earlier->holdsEarlierFiles;
    if (!resuming) {
        migration.stagingName = FreeStagingName(names.titleFolderName);
        holdsEarlierFiles = !ClearRemains(migration.stagingName, notes);
        if (RanOutOfMemory(journal_.RunStop(), "clearing a title's staging folder"))
            return;
        journal_.BeginTitle(key, migration.stagingName, holdsEarlierFiles);
        if (RanOutOfMemory(journal_.RunStop(), "recording a title") || Stopped())
            return;
    }
    Migrate(resuming, !holdsEarlierFiles, migration, notes);
    // A title that misses a file or an address for want of memory is not
    // filed; the next run goes on with its staging copy.
    if (RanOutOfMemory(journal_.RunStop(), "rebuilding a title"))
        return;
    if (!migration.failure.Failed())
        File(key, names, migration, holdsEarlierFiles, notes);
}

// A title's failure that no title can get past stops the run where it is, as
// a kill would: a full disk (only the library's volume fills as titles move),
// a library folder that can no longer be looked at, or a console folder
// that cannot be told about any more.
bool TUpdateMovieAction::StopForRunFault(const TTitleFailure& failure) {
    TRunStop& stop = journal_.RunStop();
    const char* kStopsHere = "The update stops here; the earlier titles are left for a later run.";
    if (failure.fault == TFileFault::DiskFull) {
        stop.Stop("There is no room left in the library's folder: %s %s. %s", failure.path.CStr(),
                  failure.cause.CStr(), kStopsHere);
    } else if (LookAt(context_.libraryFolder.CStr()) != TLook::There) {
        stop.Stop("The library's folder cannot be reached: %s (%s). %s",
                  context_.libraryFolder.CStr(), FileFaultWords(LastFileFault()), kStopsHere);
    } else if (IsSafeFullFolderPath(context_.consoleFolder.CStr()) &&
               LookAt(context_.consoleFolder.CStr()) == TLook::CannotTell) {
        stop.Stop("The earlier version's folder cannot be reached: %s (%s). %s",
                  context_.consoleFolder.CStr(), FileFaultWords(LastFileFault()), kStopsHere);
    }
    return stop.Stopped();
}

// The folder of a fresh staging copy: the title folder's name, unless another
// title the journal has begun and not carried over keeps its copy there
// (two titles of one name, say, one of which failed): then the name with a
// number, as UniqueName counts them.
TString TUpdateMovieAction::FreeStagingName(const TString& titleFolderName) const {
    TString name = titleFolderName;
    for (int number = 2; journal_.IsStagingCopyOfATitle(name) && name.IsValid(); ++number)
        name = titleFolderName + " #" + TString(number);
    return name;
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
void TUpdateMovieAction::Migrate(bool resuming, bool ownCopy, TMigration& migration,
                                 TString& notes) {
    // The title's keys are read by their paths below the movies key, without
    // a handle to the title key of its own.
    TDoUpdate2 title(moviesKey, titleKeyName, context_.stagingFolder + migration.stagingName + '\\',
                     context_.earlierMediaOnDisk);
    if (resuming)
        title.ResumeMoves(ownCopy);
    title.KeepListingIn(migration.stagedListing);
    title.RecordReadKeysIn(readKeys_, titleEntry_);
    migration.movieDir = title.MovieDir();
    if (title.Open() && title.Rewrite())
        migration.url = title.GetSourceUrl();
    else
        migration.failure = SpelledForTheLog(title.Failure());
    // A stopped title records nothing more: the next run rebuilds it.
    if (Stopped())
        return;
    NoteMissingFiles(title, notes);
    const TPtrGroup<TString>& emptied = title.SourceFolders();
    for (int i = 0; i < emptied.Count(); ++i)
        journal_.NoteEmptiedFolder(*emptied.At(i));
    // A title whose folder lies outside the media folder takes nothing from it.
    if (migration.movieDir.Length() == 0 || IsContainedRelativePath(migration.movieDir)) {
        migration.use = title.MovedFiles() > 0 ? TMediaUse::Taken : TMediaUse::Untouched;
    }
}

// The files the title names that are not in the earlier version's folder.
void TUpdateMovieAction::NoteMissingFiles(const TDoUpdate2& title, TString& notes) {
    const TPtrGroup<TString>& missing = title.MissingFiles();
    for (int i = 0; i < missing.Count(); ++i)
        AddNote(notes, "Not migrated", context_.earlierMediaFolder + *missing.At(i));
}

void TUpdateMovieAction::File(const TTitleKey& key, const TTitleNames& names, TMigration& migration,
                              bool holdsEarlierFiles, TString& notes) {
    const TString& titleFolderName = names.titleFolderName;
    const TString& stagingName = migration.stagingName;
    const TString categoryFolder = context_.contentFolder + names.categoryFolderName;
    if (categoryFolder != madeCategoryFolder_) {
        if (!MakePath(categoryFolder.CStr())) {
            migration.failure.Fail(categoryFolder, "could not be made");
            return;
        }
        madeCategoryFolder_ = categoryFolder;
    }
    const TString filingName = UniqueName(categoryFolder.CStr(), titleFolderName.CStr());
    const TString stagedCopy = context_.stagingFolder + stagingName;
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
        journal_.DiscardTitle(key, migration.use, migration.movieDir);
        if (RanOutOfMemory(journal_.RunStop(), "recording a title") || Stopped())
            return;
        if (!DeleteFolder(context_.stagingFolder.CStr(), stagingName.CStr()) &&
            PathExists(stagedCopy.CStr())) {
            AddNote(notes, "Kept in staging", stagedCopy);
        }
        return;
    }
    const TString filedCopy = categoryFolder + '\\' + filingName;
    // Every path of the title must fit below its filing name, or the title
    // would be filed in part: a copy that was not listed whole is listed now.
    TFolderTree relisted;
    const TFolderTree* listing = &migration.stagedListing;
    if (!listing->complete) {
        FolderSizeKeepingTree(stagedCopy.CStr(), relisted);
        listing = &relisted;
    }
    if (!FitsBelow(*listing, filedCopy)) {
        migration.failure.Fail(stagedCopy, "does not fit in the library's category folder");
        return;
    }
    journal_.FileTitle(key, filingName, migration.use, migration.movieDir);
    // A filing the journal could not take down would be redone under
    // another name.
    if (RanOutOfMemory(journal_.RunStop(), "recording a title") || Stopped())
        return;
    // The staging folder and the category folder lie in one library folder:
    // one rename files the title whole.
    if (RenameFolder(stagedCopy.CStr(), filedCopy.CStr()))
        return;
    // Where Windows refuses the rename (another program holds a file of the
    // title open, or the content folder lies on another volume), the title
    // moves file by file.
    const bool filingNameFree = !PathExists(filedCopy.CStr());
    if (MoveListedFolder(context_.stagingFolder.CStr(), stagingName.CStr(), categoryFolder.CStr(),
                         filingName.CStr(), *listing)) {
        return;
    }
    // Something the title did not make itself (another program's file) may
    // have come into the staged copy: the move lists it and takes it along,
    // so that the title is never split between the two folders.
    if (filingNameFree && PathExists(stagedCopy.CStr()) && PathExists(filedCopy.CStr()) &&
        FinishMoveFolder(context_.stagingFolder.CStr(), stagingName.CStr(), categoryFolder.CStr(),
                         filingName.CStr())) {
        return;
    }
    // Half filed, as a kill would leave it: the next run finishes the filing
    // under the name the journal holds.
    if (PathExists(stagedCopy.CStr()))
        migration.failure.Fail(stagedCopy, "could not be filed in the library");
}

// Completes the filing that an interrupted run began, under the name it chose.
void TUpdateMovieAction::FinishFiling(const TString& filingName, const TTitleNames& names,
                                      TMigration& migration) {
    const TString stagedCopy = context_.stagingFolder + migration.stagingName;
    const TString categoryFolder = context_.contentFolder + names.categoryFolderName;
    MakePath(categoryFolder.CStr());
    if (!FinishMoveFolder(context_.stagingFolder.CStr(), migration.stagingName.CStr(),
                          categoryFolder.CStr(), filingName.CStr()) &&
        PathExists(stagedCopy.CStr())) {
        migration.failure.Fail(stagedCopy, "could not be filed in the library");
    }
}

// Completes the discarding of a staging copy that an interrupted run began.
void TUpdateMovieAction::FinishDiscarding(const TString& stagingName, TString& notes) {
    const TString stagedCopy = context_.stagingFolder + stagingName;
    if (PathExists(stagedCopy.CStr()) &&
        !DeleteFolder(context_.stagingFolder.CStr(), stagingName.CStr()) &&
        PathExists(stagedCopy.CStr())) {
        AddNote(notes, "Kept in staging", stagedCopy);
    }
}
