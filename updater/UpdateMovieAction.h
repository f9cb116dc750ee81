// TUpdateMovieAction: the update pass of the content update. Each title of
// the walk is rebuilt in the staging folder (TDoUpdate2), filed in its
// category folder, and logged with one line "Success|Failure - [category:
// title]". Lines of its own follow a title's line when a copy of the title's
// files had to be kept in the staging folder, or a file the title names could
// not be moved out of the earlier version's folder.
//
// With a journal, the action records each title's progress before it changes
// anything, and finishes what an interrupted run left: a title already done is
// only logged again, one being filed is filed under the name it was given, and
// one whose files were being moved is rebuilt into the same staging copy.
#pragma once

#include "core/RegKey.h"
#include "updater/MovieAction.h"

class TUpdateJournal;

// The log line of one title of the update pass: "Success|Failure - [category: title]".
void WriteTitleLogLine(FILE* log, bool ok, const TString& categoryFolderName,
                       const TString& titleFolderName);

class TDoUpdate2;
struct TJournalTitle;

class TUpdateMovieAction : public TMovieAction {
public:
    TUpdateMovieAction() = default;

    // journal: records and resumes the pass (not owned; may be null).
    // consoleFolder: the earlier version's console folder the update works
    // from, so that every title reads the same.
    void UseJournal(TUpdateJournal* journal, const TString& consoleFolder);

protected:
    void Visit(LbProgressCallback callback, FILE* log) override;

private:
    struct TMigration;

    void Migrate(const TRegKey& titleKey, const TString& titleFolderName, bool resuming,
                 bool ownCopy, TMigration& migration, TString& notes);
    void NoteKeptFiles(const TDoUpdate2& title, TString& notes);
    void File(int index, const TString& categoryFolderName, const TString& titleFolderName,
              const TMigration& migration, bool holdsEarlierFiles, TString& notes);
    void FinishFiling(const TJournalTitle& earlier, const TString& categoryFolderName,
                      const TString& titleFolderName, TString& notes);
    bool ClearRemains(const TString& titleFolderName, TString& notes);

    TUpdateJournal* journal_ = nullptr;
    TString consoleFolder_;
    bool consoleFolderGiven_ = false;
    int visited_ = 0;
};
