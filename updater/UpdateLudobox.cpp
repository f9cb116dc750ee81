#include "updater/UpdateLudobox.h"

#include "core/Files.h"
#include "core/FolderIdentity.h"
#include "core/Map.h"
#include "core/RegKey.h"
#include "core/String.h"
#include "core/Vocabulary.h"
#include "updater/DefaultCategories.h"
#include "updater/MovieActionReaders.h"
#include "updater/PositionsAction.h"
#include "updater/UpdateJournal.h"
#include "updater/UpdateMovieAction.h"

namespace {

const char kLogFileName[] = "UpgradeLog.txt";
const char kNoJournalLine[] =
    "The update journal cannot be written: the earlier titles are left as they are for a later "
    "run.\n";
// The earlier version's media folder as a category folder name of the new
// library: on an overlay install the two are the same folder.
const char kMediaFolderAsCategory[] = "Zylmedia";

// Migrates and files every title, finishing what an interrupted run began.
void UpdateTitles(TUpdateJournal& journal, LbProgressCallback callback, std::FILE* log) {
    TUpdateMovieAction update;
    update.UseJournal(&journal, journal.ConsoleFolder());
    update.Walk(callback, log);
    journal.EndTitles(update.CatalogueFound() && update.WalkComplete());
}

// Brings each category's order file in line with the registry, and chooses
// the default categories the trim removes. A rerun starts again from the order
// files as they were before the first run touched them.
void PlaceTitles(TUpdateJournal& journal, const TString& contentFolder,
                 LbProgressCallback callback) {
    journal.RestoreOrderFiles(contentFolder);
    TPositionsAction positions;
    positions.UseJournal(&journal);
    AddDefaultCategories(positions.defaultCategories);
    positions.Walk(callback, nullptr);
    TMap trimmed;
    if (journal.FiledFoldersComplete())
        ChooseTrimmedCategories(positions.defaultCategories, journal, trimmed);
    journal.EndPositions(trimmed);
}

// On an overlay install the earlier media folder (console + "Content\Zylmedia\")
// is the library's category folder "Zylmedia": when titles were filed there,
// nothing in it may be retired.
bool MediaFolderInUse(const TUpdateJournal& journal, const TString& libraryFolder) {
    if (!IsSameFolder(journal.ConsoleFolder().CStr(), libraryFolder.CStr()))
        return false;
    return journal.WasFiledInto(kMediaFolderAsCategory) || !journal.FiledFoldersComplete();
}

}  // namespace

void RunContentUpdate(LbProgressCallback callback, TRescueStep rescue) {
    TString consoleFolder;
    if (!ReadConsoleFolder(consoleFolder))
        return;
    // The console folder as Windows resolves it, like the library folder: the
    // two records may spell one folder two ways. One that cannot be resolved
    // stays as read, and the rescue then retires none of its files.
    ResolveFolderPath(consoleFolder.CStr(), consoleFolder);
    TString libraryFolder;
    if (!GetLibraryFolder(libraryFolder))
        return;
    MakePath(libraryFolder.CStr());

    TUpdateJournal journal;
    const TJournalStart start =
        journal.Start(libraryFolder, libraryFolder + Word(Vocab::staging) + '\\', consoleFolder);
    if (start == TJournalStart::FinishedEarlier)
        return;
    std::FILE* log = OpenTextForWrite((libraryFolder + kLogFileName).CStr());
    if (log == nullptr) {
        if (start == TJournalStart::Fresh)
            journal.Finish();  // nothing was done: nothing to finish later
        return;
    }
    if (start == TJournalStart::Unavailable) {
        // Without a journal a stop could not be finished exactly: nothing is
        // moved or deleted, and the catalogue stays for a later run.
        std::fprintf(log, "%s", kNoJournalLine);
        std::fclose(log);
        return;
    }
    if (journal.Resumed())
        std::fprintf(log, "Finishing an update that was interrupted.\n");
    std::fprintf(log, "Updating Titles:\n");
    if (journal.Phase() == TUpdatePhase::Titles) {
        UpdateTitles(journal, callback, log);
    } else {
        journal.WriteTitleLines(log);
    }
    if (journal.Phase() == TUpdatePhase::Positions)
        PlaceTitles(journal, libraryFolder + Word(Vocab::content) + '\\', callback);
    if (journal.Phase() == TUpdatePhase::Trim)
        RemoveDefaultCategories(log, libraryFolder, journal.TrimNames());
    std::fprintf(log, "Done.\n\n");
    if (journal.Phase() != TUpdatePhase::Rescue)
        journal.BeginRescue(MediaFolderInUse(journal, libraryFolder));
    if (rescue != nullptr)
        rescue(log, journal.ConsoleFolder().CStr(), libraryFolder.CStr(), journal.Consumed());
    journal.MarkFinished();
    std::fclose(log);
    journal.Finish();
}
