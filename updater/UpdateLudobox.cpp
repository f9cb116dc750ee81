#include "updater/UpdateLudobox.h"

#include "core/Allocation.h"
#include "core/Files.h"
#include "core/Map.h"
#include "core/Retirement.h"
#include "core/String.h"
#include "updater/CatalogueKeys.h"
#include "updater/CatalogueLeft.h"
#include "updater/CatalogueTranscript.h"
#include "updater/DefaultCategories.h"
#include "updater/MovieActionReaders.h"
#include "updater/OrderFileBackup.h"
#include "updater/OutOfMemory.h"
#include "updater/PositionsAction.h"
#include "updater/RetiredTitles.h"
#include "updater/RunStop.h"
#include "updater/TitlesLeft.h"
#include "updater/UpdateContext.h"
#include "updater/UpdateJournal.h"
#include "updater/UpdateLog.h"
#include "updater/UpdateMovieAction.h"
#include "updater/UpdatePreconditions.h"

namespace {

const char kLogFileName[] = "UpgradeLog.txt";
const char kNoJournalLine[] =
    "The update journal cannot be written: the earlier titles are left as they are for a later "
    "run.\n";
const char kJournalUnknownLine[] =
    "The update journal cannot be read, or the run it belongs to cannot be told: %s. Nothing "
    "was changed; the earlier titles are left for a later run.\n";

// Migrates and files every title, finishing what an interrupted run began.
void UpdateTitles(const TUpdateContext& context, TUpdateJournal& journal,
                  TCatalogueTranscript& transcript, TCatalogueKeys& readKeys,
                  LbProgressCallback callback, std::FILE* log) {
    TUpdateMovieAction update(context, journal, transcript, readKeys);
    update.Walk(callback, log);
    // A stopped pass is not over: the next run walks it again.
    if (journal.RunStop().Stopped())
        return;
    transcript.End(update.WalkComplete());
    if (RanOutOfMemory(journal.RunStop(), "walking the catalogue"))
        return;
    journal.EndTitles();
}

// Takes down what a walk of the catalogue reads for the positions pass.
class TTranscriptAction : public TMovieAction {
public:
    explicit TTranscriptAction(TCatalogueTranscript& transcript) : transcript_(transcript) {}

protected:
    void BeginCategory() override { transcript_.AddCategory(categoryKeyName, categoryName); }
    void Visit(LbProgressCallback, FILE*) override {
        transcript_.AddTitle(titleKeyName, titleName, ReadTitlePosition(moviesKey, titleKeyName));
    }

private:
    TCatalogueTranscript& transcript_;
};

// After earlier rounds, the positions pass places the titles they retired
// too, with the catalogue as it now stands: from what this run's update pass
// read of it, or else a walk of it.
void PlaceTitlesOfEveryRound(TPositionsAction& positions, const TUpdateJournal& journal,
                             const TCatalogueTranscript& transcript) {
    TCatalogueTranscript walked;
    if (!transcript.IsWhole()) {
        TTranscriptAction read(walked);
        read.Walk(nullptr, nullptr);
        walked.End(read.WalkComplete());
    }
    TCatalogueTranscript merged;
    MergeRetiredTitles(journal, transcript.IsWhole() ? transcript : walked, merged);
    positions.Replay(merged);
}

// Brings each category's order file in line with the registry, and chooses
// the default categories the trim removes. A rerun starts again from the order
// files as they were before the first run touched them. What the update pass
// of this run read of the catalogue is replayed; a run that resumed past that
// pass walks the catalogue again.
void PlaceTitles(const TUpdateContext& context, TUpdateJournal& journal,
                 const TCatalogueTranscript& transcript, LbProgressCallback callback) {
    if (!RestoreOrderFiles(journal, context.contentFolder))
        return;
    TPositionsAction positions(context, journal);
    AddDefaultCategories(positions.defaultCategories);
    if (journal.HadEarlierRounds())
        PlaceTitlesOfEveryRound(positions, journal, transcript);
    else if (transcript.IsWhole())
        positions.Replay(transcript);
    else
        positions.Walk(callback, nullptr);
    if (journal.RunStop().Stopped())
        return;
    TMap trimmed;
    journal.Retirement().ChooseTrimmedCategories(positions.defaultCategories, trimmed);
    if (RanOutOfMemory(journal.RunStop(), "placing the titles"))
        return;
    journal.EndPositions(trimmed);
}

// The update pass, the positions pass and the trim, from where the journal
// says the run stands. Each step runs only while the run goes on. The keys
// of the catalogue that the update pass reads by name go into `readKeys`.
void RunTitleSteps(const TUpdateContext& context, TUpdateJournal& journal, TCatalogueKeys& readKeys,
                   LbProgressCallback callback, std::FILE* log) {
    TRunStop& stop = journal.RunStop();
    TCatalogueTranscript transcript;
    if (journal.Phase() == TUpdatePhase::Titles) {
        UpdateTitles(context, journal, transcript, readKeys, callback, log);
    } else {
        WriteJournalTitleLines(log, journal);
    }
    if (!RanOutOfMemory(stop, "recording the titles") && !stop.Stopped() &&
        journal.Phase() == TUpdatePhase::Positions)
        PlaceTitles(context, journal, transcript, callback);
    if (!RanOutOfMemory(stop, "recording the positions") && !stop.Stopped() &&
        journal.Phase() == TUpdatePhase::Trim)
        RemoveDefaultCategories(log, context.contentFolder, journal.TrimNames());
}

// Each step of the run. The rescue retires the earlier version: it runs only
// after every step before it went through, and the journal's record of its
// start is on the disk. True when nothing of the earlier catalogue is left.
bool RunSteps(const TUpdateContext& context, TUpdateJournal& journal, LbProgressCallback callback,
              TRescueStep rescue, std::FILE* log, TTitlesLeft& left) {
    if (journal.StartsNextRound())
        std::fprintf(log, "Carrying over the titles an earlier run left.\n");
    else if (journal.Resumed())
        std::fprintf(log, "Finishing an update that was interrupted.\n");
    std::fprintf(log, "Updating Titles:\n");
    TCatalogueKeys readKeys;
    RunTitleSteps(context, journal, readKeys, callback, log);
    TRunStop& stop = journal.RunStop();
    if (stop.Stopped())
        return false;
    std::fprintf(log, "Done.\n\n");
    if (RanOutOfMemory(stop, "removing the default categories"))
        return false;
    if (journal.Phase() != TUpdatePhase::Rescue)
        journal.BeginRescue(journal.Retirement().IsMediaFolderInUse(context.overlay));
    if (RanOutOfMemory(stop, "recording the rescue") || stop.Stopped() || rescue == nullptr)
        return false;
    return rescue(log, context, journal, readKeys, left);
}

// The titles that stay in the earlier catalogue after a run that stopped:
// out of memory, the list may be short, and says so.
void ListTitlesLeft(const TUpdateJournal& journal, TTitlesLeft& left) {
    left.Clear();
    const long failuresBefore = AllocationFailures();
    ReadCatalogueLeft(journal, left, nullptr, TString());
    if (AllocationFailures() != failuresBefore || failuresBefore > 0)
        left.NoteIncomplete();
}

// What stays, said in the log, one line each.
void LogTitlesLeft(std::FILE* log, const TTitlesLeft& left) {
    std::fprintf(log, "\nLeft in the earlier library:\n");
    for (int i = 0; i < left.Count(); ++i) {
        const TTitleLeft& title = *left.At(i);
        std::fprintf(log, "%s: %s (%s)\n", title.categoryName.CStr(), title.titleName.CStr(),
                     TTitlesLeft::ReasonText(title.reason));
    }
}

}  // namespace

void RunContentUpdate(LbProgressCallback callback, TRescueStep rescue, TTitlesLeft* wanted) {
    ForgetAllocationFailures();
    TTitlesLeft ownList;
    TTitlesLeft& left = wanted != nullptr ? *wanted : ownList;
    left.Clear();
    TUpdateContext context;
    // A library folder that cannot be looked at holds no log and no journal:
    // the run changes nothing.
    if (!ReadUpdateContext(context) || LookAt(context.libraryFolder.CStr()) != TLook::There)
        return;
    TUpdateJournal journal;
    const TJournalStart start = journal.Start(context);
    if (start == TJournalStart::FinishedEarlier)
        return;
    // Once the rescue began, the console record names the library folder: the
    // interrupted run's journal names the earlier console folder.
    if (journal.ConsoleFolder() != context.consoleFolder)
        SettleConsoleFolder(context, journal.ConsoleFolder());
    std::FILE* log = OpenTextForWrite((context.libraryFolder + kLogFileName).CStr());
    if (log == nullptr) {
        if (start == TJournalStart::Fresh)
            journal.Finish();  // nothing was done: nothing to finish later
        return;
    }
    if (start == TJournalStart::Unavailable || start == TJournalStart::CannotTell) {
        // Without a journal a stop could not be finished exactly: nothing is
        // moved or deleted, and the catalogue stays for a later run.
        if (start == TJournalStart::Unavailable)
            std::fprintf(log, "%s", kNoJournalLine);
        else
            std::fprintf(log, kJournalUnknownLine, journal.Path().CStr());
        CloseFile(log);
        return;
    }
    if (!ConsoleFolderReachable(context, journal, log) || !RoomForEarlierFiles(context, log)) {
        // Nothing was changed: a new journal goes again, an interrupted run's
        // stays for the run that finishes it.
        std::fclose(log);
        if (start == TJournalStart::Fresh)
            journal.Finish();
        if (wanted != nullptr)
            ListTitlesLeft(journal, left);
        return;
    }
    const bool everythingRetired = RunSteps(context, journal, callback, rescue, log, left);
    RanOutOfMemory(journal.RunStop(), "retiring the earlier version");
    if (journal.RunStop().Stopped()) {
        // Stopped as a kill would stop it: the journal stays, and the next
        // run finishes the work.
        std::fprintf(log, "%s\n", journal.RunStop().Line());
        std::fclose(log);
        if (wanted != nullptr)
            ListTitlesLeft(journal, left);
        return;
    }
    if (everythingRetired) {
        journal.MarkFinished();
    } else {
        // Titles stay in the earlier catalogue: the journal stays for the run
        // that takes them up.
        LogTitlesLeft(log, left);
        journal.EndRound();
    }
    CloseFile(log);
    journal.Finish();
}
