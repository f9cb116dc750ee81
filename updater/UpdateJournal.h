// TUpdateJournal: the content update's write-ahead journal, a file in the
// library folder. Before each step that changes the disk or the
// registry, the update records what it is about to do; a run that finds the
// journal of an interrupted run finishes that run's work instead of starting
// again, so that the end state is the one a single uninterrupted run gives.
//
// What it records, in the order an update writes it:
//   - the console folder the run works from (the rescue later records the
//     library folder in the console record, so a rerun takes it from here);
//   - per title of the update pass, by its keys (category key and title key,
//     never its place in the walk): that its moves begin, the name it is
//     being filed under (or that its staging copy is being discarded), and
//     its outcome: filed, with what it took from the earlier media folder and
//     what a later round's positions pass replays of it; or failed in this
//     run, with the file and the cause;
//   - the end of the update pass;
//   - each category order file as it was before the positions pass first
//     touched it;
//   - the default categories the trim removes, which ends the positions pass;
//   - the start of the rescue step, and whether the earlier media folder is
//     in use by the new library;
//   - each category key the rescue retires, with its display name;
//   - that the run is finished, before the staging folder and the journal
//     go; or, when titles stay in the earlier catalogue, that the round is
//     over: the journal then stays for the next run, written again in its
//     shortest form, and that run starts a new round from it.
// Every record carries a check (updater/JournalRecord.h): a record torn by an
// interruption or garbled ends the journal there, and the file is cut back to
// the whole records before the next one is written. A journal whose folders
// lie outside this run's library and console folders is not gone by at all.
// The journal is forced to the disk (CommitToDisk) where a power cut that
// kept the disk's later changes but lost the journal's tail could lose a
// file: when it starts, before the rescue deletes the catalogue, and when
// the run is finished or its round is over.
//
// The journal also keeps, in memory, what those records add up to, for this
// run and the interrupted one together: the plan for each title and the phase
// to start from, and the facts the retirement rule decides on
// (core/Retirement.h). It is removed last, when the update completes.
// A journal that was never started lives in memory only: it keeps the same
// facts and writes nothing.
#pragma once

#include <cstdio>

#include "core/Map.h"
#include "core/OwningMap.h"
#include "core/PtrGroup.h"
#include "core/Retirement.h"
#include "core/String.h"
#include "updater/JournalRecord.h"
#include "updater/RunStop.h"
#include "updater/TitleFailure.h"
#include "updater/TitleKey.h"
#include "updater/UpdateContext.h"

enum class TUpdatePhase { Titles, Positions, Trim, Rescue };

enum class TJournalStart {
    Fresh,            // a new journal: no run was interrupted
    Resumed,          // an interrupted run's journal, to be finished
    NextRound,        // an earlier run left titles: this one takes them up
    FinishedEarlier,  // an earlier run had finished; its journal is gone now
    Unavailable,      // no journal can be kept here
    CannotTell,       // a journal is there, but whether it is this run's cannot be told
};

// What a title's old folder gave the update pass.
enum class TMediaUse { Outside, Taken, Untouched };

// What a title's log line and a later round's positions pass need of it.
struct TTitleNames {
    TString categoryFolderName;
    TString titleFolderName;
    TString categoryName;  // display names
    TString titleName;
    int position = 0;  // the recorded position
};

struct TJournalTitle {
    enum TState { Begun, Filing, Discarding, Done };

    explicit TJournalTitle(const char*) {}  // as TPtrGroup makes its items

    TTitleKey key;
    TState state = Begun;
    TString stagingName;                 // its staging copy's folder in the staging folder
    bool holdsEarlierFiles = false;      // its staging copy was built into remains kept in place
    TString filingName;                  // Filing: the name in the category folder
    TMediaUse use = TMediaUse::Outside;  // Filing, Discarding, Done
    TString movieDir;                    // Filing, Discarding, Done
    TTitleNames names;                   // Done, or failed in this round
    // Failed in this round: it stays as the failure left it, in its state
    // above, and this round does not take it up again.
    bool failed = false;
    TTitleFailure failure;
    // Done: in an earlier round, whose rescue retired its keys unless the
    // registry kept them (entryKept). Keys of such a title that the walk
    // meets again, and the registry did not keep, are another title's.
    bool earlierRound = false;
    bool entryKept = false;
};

// What the update pass does with one title of its walk, by what the journal
// holds of the title's keys.
struct TTitlePlan {
    enum TStep {
        Rebuild,           // nothing recorded: rebuild it afresh
        ResumeRebuild,     // its moves began: rebuild into the same staging copy
        FinishFiling,      // rebuilt; finish filing it under earlier->filingName
        FinishDiscarding,  // rebuilt; finish discarding its staging copy
        AlreadyDone,       // filed already: only its log line is written again
        AlreadyFailed,     // failed in this round: only its log lines again
    };
    TStep step = Rebuild;
    const TJournalTitle* earlier = nullptr;  // what was recorded, but for Rebuild
};

// An order file as it was before the positions pass first changed it, in the
// form the positions pass saved it (updater/OrderFileBackup.h).
struct TSavedOrderFile {
    TString folderName;
    TString saved;
};

// A category key the rescue retired: a later round's positions pass and
// trim still meet it.
struct TRetiredCategory {
    explicit TRetiredCategory(const char*) {}  // as TPtrGroup makes its items
    TString key;
    TString name;  // display name
};

class TUpdateJournal {
public:
    TUpdateJournal();
    ~TUpdateJournal();

    // Picks up the journal that an interrupted run, or a run that left titles,
    // left in the library folder, or starts a new one for the context's
    // console folder. Unavailable: the file cannot be made, cut back or
    // written, and the update must change nothing that only the journal could
    // make safe. CannotTell: a journal is there but cannot be read, or whether
    // its console folder is this run's cannot be told; it is left as it is.
    TJournalStart Start(const TUpdateContext& context);
    bool Resumed() const { return resumed_; }
    // The journal's file, once Start has run.
    const TString& Path() const { return path_; }
    // The journal's last round left titles, and this run starts the next.
    bool StartsNextRound() const { return startsRound_; }
    // Whether an earlier round ended: titles were retired before this run.
    bool HadEarlierRounds() const { return roundsEnded_ > 0; }
    // The console folder of the run the journal belongs to.
    const TString& ConsoleFolder() const { return consoleFolder_; }
    TUpdatePhase Phase() const { return phase_; }

    // The update pass, title by title, by the title's keys. A title filed in
    // an earlier round whose keys were retired is another title that took
    // the keys over since, and is rebuilt.
    TTitlePlan PlanFor(const TTitleKey& key) const;
    const TJournalTitle* Title(const TTitleKey& key) const;
    // Whether the folder `name` of the staging folder holds the staging copy
    // of a title the journal has begun and not yet carried over: the copy of
    // another title may not go there.
    bool IsStagingCopyOfATitle(const TString& name) const;
    // stagingName: the folder of its staging copy in the staging folder,
    // where a run that takes it up again finds the files it moved there.
    void BeginTitle(const TTitleKey& key, const TString& stagingName, bool holdsEarlierFiles);
    // The migrated title is about to be filed, or its staging copy discarded;
    // use and movieDir tell what its migration took from the old folder.
    void FileTitle(const TTitleKey& key, const TString& filingName, TMediaUse use,
                   const TString& movieDir);
    void DiscardTitle(const TTitleKey& key, TMediaUse use, const TString& movieDir);
    // The title was carried over whole.
    void EndTitle(const TTitleKey& key, const TTitleNames& names, TMediaUse use,
                  const TString& movieDir);
    // The title could not be carried over in this run: it stays as it is.
    void FailTitle(const TTitleKey& key, const TTitleNames& names, const TTitleFailure& failure);
    // A folder (relative to the earlier media folder) that a title's files
    // were moved out of. Not recorded: it only spares the rescue of this run
    // a listing (TRetirement::NoteEmptiedFolder).
    void NoteEmptiedFolder(const TString& relativeFolder) {
        retirement_.NoteEmptiedFolder(relativeFolder);
    }
    void EndTitles();

    // The positions pass: each order file is recorded once, before it is
    // first changed, and put back before the pass runs again (in this round
    // or a later one).
    bool HasOrderFile(const TString& categoryFolderName) const;
    void RecordOrderFile(const TString& categoryFolderName, const TString& saved);
    // Calls visit(const TSavedOrderFile&) for each order file recorded.
    template <typename Visit>
    void ForEachOrderFile(Visit visit) {
        orderFiles_.ForEach([&](const TString&, const TSavedOrderFile& order) { visit(order); });
    }
    // names: the lower-case default categories the trim removes.
    void EndPositions(TMap& names);
    TMap& TrimNames() { return trimNames_; }

    // mediaInUse: nothing below the earlier media folder may go.
    void BeginRescue(bool mediaInUse);
    // The rescue is about to delete the category key `key` (display name
    // `name`), no title being left below it.
    void RetireCategory(const TString& key, const TString& name);
    // The registry kept the catalogue entry of the title filed under `key`:
    // a later run that meets it knows it as filed.
    void KeepTitleEntry(const TTitleKey& key);
    // Calls visit(const TRetiredCategory&) for each category retired, in
    // this round or an earlier one.
    template <typename Visit>
    void ForEachRetiredCategory(Visit visit) const {
        for (int i = 0; i < retiredCategories_.Count(); ++i)
            visit(*retiredCategories_.At(i));
    }

    // Calls visit(const TJournalTitle&) for each title recorded, in the order
    // they were first recorded: the walk's order.
    template <typename Visit>
    void ForEachTitle(Visit visit) const {
        for (int i = 0; i < titles_.Count(); ++i)
            visit(*titles_.At(i));
    }
    // What the retirement rule knows, from this run and the interrupted one.
    const TRetirement& Retirement() const { return retirement_; }
    // The rescue adds what it found left of the catalogue.
    TRetirement& Retirement() { return retirement_; }

    // Whether a fault stopped the run where it is (updater/RunStop.h): then
    // nothing more is changed, and the journal stays for the next run.
    TRunStop& RunStop() { return stop_; }
    const TRunStop& RunStop() const { return stop_; }

    // The update's work is done: marks the journal finished, on the disk.
    void MarkFinished();
    // The run is over with titles left in the earlier catalogue: the round
    // is marked over, on the disk, and the journal written again in its
    // shortest form, for the next run to start its round from.
    void EndRound();
    // After every other effect of the run: the staging folder goes when it
    // is empty, and then the journal, unless its round left titles. A journal
    // that cannot be removed stays marked finished; the next run removes it
    // and does nothing else.
    void Finish();

private:
    TUpdateJournal(const TUpdateJournal&) = delete;
    TUpdateJournal& operator=(const TUpdateJournal&) = delete;

    struct TScan;
    static void Scan(const char* bytes, int length, TScan& scan);
    TIdentity Trust(const TScan& scan, const TUpdateContext& context) const;
    TJournalStart FinishEarlierRun();
    TJournalStart Resume(const char* bytes, int length, const TScan& scan);
    TJournalStart StartNew(const TString& consoleFolder);
    static TString TitleMapKey(const TTitleKey& key);
    void Apply(TJournalRecordType record, const TPtrGroup<TString>& parts);
    void ApplyBeginTitle(const TPtrGroup<TString>& parts);
    void ApplyFileTitle(const TPtrGroup<TString>& parts, bool filing);
    void ApplyEndTitle(const TPtrGroup<TString>& parts);
    void ApplyFailedTitle(const TPtrGroup<TString>& parts);
    void ApplyRetiredCategory(const TPtrGroup<TString>& parts);
    void ApplyEntryKept(const TPtrGroup<TString>& parts);
    void ApplyRoundLeft();
    void Append(TJournalRecordType type, const TString* fields, int fieldCount);
    void Commit();
    void StopUnwritten();
    TJournalTitle* TitleEntry(const TString& categoryKey, const TString& titleKey);
    bool ShortestForm(TString& text);
    void WriteShortestForm();

    TString path_;
    TString stagingFolder_;
    std::FILE* file_;
    bool resumed_;
    bool startsRound_;
    bool roundOver_;  // this run ended its round with titles left
    int roundsEnded_;
    TString consoleFolder_;
    TUpdatePhase phase_;
    TPtrGroup<TJournalTitle> titles_;  // in the order first recorded
    TMap titleIndex_;                  // TitleMapKey -> its TJournalTitle in titles_
    TMap stagingClaims_;               // FolderNameKey of a staging copy -> its TJournalTitle
    TOwningMap<TSavedOrderFile> orderFiles_;  // by FolderNameKey of the category folder
    TPtrGroup<TRetiredCategory> retiredCategories_;
    TMap retiredIndex_;  // lower-case category key -> its TRetiredCategory
    TMap trimNames_;     // lower-case names, no values
    TRetirement retirement_;
    TRunStop stop_;
};
