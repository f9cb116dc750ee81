// TUpdateMovieAction: the update pass of the content update. Each title of
// the walk is rebuilt in the staging folder (TDoUpdate2), filed in its
// category folder, and logged with one line "Success|Failure - [category:
// title]". Lines of its own follow a title's line when a copy of the title's
// files had to be kept in the staging folder, or a file the title names could
// not be moved out of the earlier version's folder.
//
// The action records each title's progress in the journal before it changes
// anything, and finishes what an interrupted run left: a title already done is
// only logged again, one being filed is filed under the name it was given, and
// one whose files were being moved is rebuilt into the same staging copy.
#pragma once

#include "core/RegKey.h"
#include "updater/MovieAction.h"
#include "updater/UpdateContext.h"

class TCatalogueKeys;
class TCatalogueTranscript;
class TUpdateJournal;
class TDoUpdate2;
struct TTitlePlan;

class TUpdateMovieAction : public TMovieAction {
public:
    // journal: records and resumes the pass; transcript: takes down what
    // the positions pass needs of the catalogue; readKeys: takes down each
    // key of the catalogue the pass reads by name, for the rescue to delete.
    // All must outlive the action.
    TUpdateMovieAction(const TUpdateContext& context, TUpdateJournal& journal,
                       TCatalogueTranscript& transcript, TCatalogueKeys& readKeys);

protected:
    void BeginCategory() override;
    void Visit(LbProgressCallback callback, FILE* log) override;
    bool Stopped() const override;

private:
    struct TMigration;

    void RecordCategoryKeys();
    void Rebuild(int index, const TTitlePlan& plan, const TString& categoryFolderName,
                 const TString& titleFolderName, TMigration& migration, TString& notes);
    void Migrate(const TRegKey& moviesKey, const TString& titleKeyName,
                 const TString& titleFolderName, bool resuming, bool ownCopy, TMigration& migration,
                 TString& notes);
    void NoteKeptFiles(const TDoUpdate2& title, TString& notes);
    void StopForFailedWrite(const TDoUpdate2& title);
    void File(int index, const TString& categoryFolderName, const TString& titleFolderName,
              const TMigration& migration, bool holdsEarlierFiles, TString& notes);
    void FinishFiling(const TString& filingName, const TString& categoryFolderName,
                      const TString& titleFolderName, TString& notes);
    void FinishDiscarding(const TString& titleFolderName, TString& notes);
    bool ClearRemains(const TString& titleFolderName, TString& notes);

    const TUpdateContext& context_;
    TUpdateJournal& journal_;
    TCatalogueTranscript& transcript_;
    TCatalogueKeys& readKeys_;
    int categoriesEntry_;  // the categories key's entry in readKeys_, once a category is read
    int moviesEntry_;      // the current category's "movies" key's entry in readKeys_
    int titleEntry_;       // the current title key's entry in readKeys_
    int visited_ = 0;
    // The category folder this run has made (or found) last: the titles of
    // one category are filed one after another, and ask for it once.
    TString madeCategoryFolder_;
};
