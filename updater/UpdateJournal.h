// TUpdateJournal: the content update's write-ahead journal, a file in the
// library folder. Before each step that changes the disk or the
// registry, the update records what it is about to do; a run that finds the
// journal of an interrupted run finishes that run's work instead of starting
// again, so that the end state is the one a single uninterrupted run gives.
//
// What it records, in the order an update writes it:
//   - the console folder the run works from (the rescue later records the
//     library folder in the console record, so a rerun takes it from here);
//   - per title of the update pass, by its place in the walk: that its moves
//     begin, the name it is being filed under (or that its staging copy is
//     being discarded), and its outcome with what it took from the earlier
//     media folder; and every file that stayed behind because it could not
//     be moved;
//   - the end of the update pass, and whether every title migrated whole;
//   - each category order file as it was before the positions pass first
//     touched it;
//   - the default categories the trim removes, which ends the positions pass;
//   - the start of the rescue step, and whether the earlier media folder is
//     in use by the new library.
//   - that the run is finished, before the staging folder and the journal go.
// Every record carries a check (updater/JournalRecord.h): a record torn by an
// interruption or garbled ends the journal there, and the file is cut back to
// the whole records before the next one is written. A journal whose folders
// lie outside this run's library and console folders is not gone by at all.
// The journal is forced to the disk (CommitToDisk) where a power cut that
// kept the disk's later changes but lost the journal's tail could lose a
// file: when it starts, before the rescue deletes the catalogue, and when
// the run is finished.
//
// The journal also keeps, in memory, what those records add up to, for this
// run and the interrupted one together: the plan for each title of the walk
// and the phase to start from, and the facts the retirement rule decides on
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
#include "updater/UpdateContext.h"

enum class TUpdatePhase { Titles, Positions, Trim, Rescue };

enum class TJournalStart {
    Fresh,            // a new journal: no run was interrupted
    Resumed,          // an interrupted run's journal, to be finished
    FinishedEarlier,  // an earlier run had finished; its journal is gone now
    Unavailable,      // no journal can be kept here
};

// What a title's old folder gave the update pass.
enum class TMediaUse { Outside, Taken, Untouched };

struct TJournalTitle {
    enum TState { Begun, Filing, Discarding, Done };

    TState state = Begun;
    TString keyName;                     // the title key's name, to check the walk is the same
    bool holdsEarlierFiles = false;      // its staging copy was built into remains kept in place
    TString filingName;                  // Filing: the name in the category folder
    TMediaUse use = TMediaUse::Outside;  // Filing, Discarding, Done
    TString movieDir;                    // Filing, Discarding, Done
    bool ok = false;                     // Done: the title migrated
    TString categoryName;                // Done: the category folder name
    TString titleName;                   // Done: the title folder name
};

// What the update pass does with one title of its walk, by what the journal
// holds of the title at that place.
struct TTitlePlan {
    enum TStep {
        Rebuild,           // nothing recorded: rebuild it afresh
        ResumeRebuild,     // its moves began: rebuild into the same staging copy
        FinishFiling,      // rebuilt; finish filing it under earlier->filingName
        FinishDiscarding,  // rebuilt; finish discarding its staging copy
        AlreadyDone,       // only its log line is written again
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

class TUpdateJournal {
public:
    TUpdateJournal();
    ~TUpdateJournal();

    // Picks up the journal that an interrupted run left in the library folder,
    // or starts a new one for the context's console folder. Unavailable: the
    // file cannot be made, cut back or written, and the update must change
    // nothing that only the journal could make safe.
    TJournalStart Start(const TUpdateContext& context);
    bool Resumed() const { return resumed_; }
    // The console folder of the run the journal belongs to.
    const TString& ConsoleFolder() const { return consoleFolder_; }
    TUpdatePhase Phase() const { return phase_; }

    // The update pass, title by title (index: place in the walk; keyName: the
    // title key's name, which must be the one recorded there).
    TTitlePlan PlanFor(int index, const TString& keyName) const;
    const TJournalTitle* Title(int index) const { return titles_.Find(IndexKey(index).CStr()); }
    void BeginTitle(int index, const TString& keyName, bool holdsEarlierFiles);
    // The migrated title is about to be filed, or its staging copy discarded;
    // use and movieDir tell what its migration took from the old folder.
    void FileTitle(int index, const TString& filingName, TMediaUse use, const TString& movieDir);
    void DiscardTitle(int index, TMediaUse use, const TString& movieDir);
    void EndTitle(int index, bool ok, const TString& categoryName, const TString& titleName,
                  TMediaUse use, const TString& movieDir);
    // A file (relative to the earlier media folder) that a title names but
    // that could not be moved: it stays where it is.
    void KeepFile(const TString& relativePath);
    // A folder (relative to the earlier media folder) that a title's files
    // were moved out of. Not recorded: it only spares the rescue of this run
    // a listing (TRetirement::NoteEmptiedFolder).
    void NoteEmptiedFolder(const TString& relativeFolder) {
        retirement_.NoteEmptiedFolder(relativeFolder);
    }
    // walkedAll: the whole catalogue was there and walked.
    void EndTitles(bool walkedAll);

    // The positions pass: each order file is recorded once, before it is
    // first changed, and put back before the pass runs again.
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

    // Calls visit(const TJournalTitle&) for each title recorded, in walk order.
    template <typename Visit>
    void ForEachTitle(Visit visit) {
        titles_.ForEach([&](const TString&, const TJournalTitle& title) { visit(title); });
    }
    // What the retirement rule knows, from this run and the interrupted one.
    const TRetirement& Retirement() const { return retirement_; }

    // Whether a fault stopped the run where it is (updater/RunStop.h): then
    // nothing more is changed, and the journal stays for the next run.
    TRunStop& RunStop() { return stop_; }
    const TRunStop& RunStop() const { return stop_; }

    // The update's work is done: marks the journal finished, on the disk.
    void MarkFinished();
    // After every other effect of the run: the staging folder goes when it
    // is empty, and then the journal. A journal that cannot be removed stays
    // marked finished; the next run removes it and does nothing else.
    void Finish();

private:
    TUpdateJournal(const TUpdateJournal&) = delete;
    TUpdateJournal& operator=(const TUpdateJournal&) = delete;

    struct TScan;
    static void Scan(const char* bytes, int length, TScan& scan);
    bool IsTrusted(const TScan& scan, const TUpdateContext& context) const;
    TJournalStart FinishEarlierRun();
    TJournalStart Resume(const char* bytes, int length, const TScan& scan);
    TJournalStart StartNew(const TString& consoleFolder);
    static TString IndexKey(int index);
    void Apply(TJournalRecordType record, const TPtrGroup<TString>& parts);
    void ApplyBeginTitle(const TPtrGroup<TString>& parts);
    void ApplyFileTitle(const TPtrGroup<TString>& parts, bool filing);
    void ApplyEndTitle(const TPtrGroup<TString>& parts);
    void Append(TJournalRecordType type, const TString* fields, int fieldCount);
    void Commit();
    void StopUnwritten();
    TJournalTitle* TitleEntry(const TString& index);

    TString path_;
    TString stagingFolder_;
    std::FILE* file_;
    bool resumed_;
    TString consoleFolder_;
    TUpdatePhase phase_;
    TOwningMap<TJournalTitle> titles_;        // by IndexKey: walk order
    TOwningMap<TSavedOrderFile> orderFiles_;  // by FolderNameKey of the category folder
    TMap trimNames_;                          // lower-case names, no values
    bool anyFailure_;                         // a title failed or a file stayed behind
    TRetirement retirement_;
    TRunStop stop_;
};
