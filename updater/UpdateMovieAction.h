// TUpdateMovieAction: the update pass of the content update. Each title of
// the walk is rebuilt in the staging folder (TDoUpdate2), filed in its
// category folder, and logged with one line "Success|Failure - [category:
// title]". Lines of its own follow a title's line when a copy of the title's
// files had to be kept in the staging folder, when a file the title names is
// not in the earlier version's folder, or why the title could not be
// carried over.
//
// A title is carried over whole or not at all. A failure at any of its steps
// (its staging folder, its metadata.txt, a move of one of its files, its
// filing) leaves it as a kill at that point would: not filed, its keys
// kept, recorded as failed in this run, and the walk goes on.
//
// The action records each title's progress in the journal, by its keys,
// before it changes anything, and finishes what an interrupted run left: a
// title already done is only logged again, one being filed is filed under the
// name it was given, and one whose files were being moved is rebuilt into the
// same staging copy.
#pragma once

#include "core/RegKey.h"
#include "updater/MovieAction.h"
#include "updater/UpdateContext.h"

class TCatalogueKeys;
class TCatalogueTranscript;
class TUpdateJournal;
class TDoUpdate2;
struct TTitleFailure;
struct TTitleKey;
struct TTitleNames;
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
    void Rebuild(const TTitleKey& key, const TTitlePlan& plan, const TTitleNames& names,
                 TMigration& migration, TString& notes);
    void Migrate(bool resuming, bool ownCopy, TMigration& migration, TString& notes);
    void NoteMissingFiles(const TDoUpdate2& title, TString& notes);
    TTitleFailure SpelledForTheLog(const TTitleFailure& failure) const;
    void File(const TTitleKey& key, const TTitleNames& names, TMigration& migration,
              bool holdsEarlierFiles, TString& notes);
    void FinishFiling(const TString& filingName, const TTitleNames& names, TMigration& migration);
    void FinishDiscarding(const TString& stagingName, TString& notes);
    bool ClearRemains(const TString& titleFolderName, TString& notes);
    TString FreeStagingName(const TString& titleFolderName) const;
    bool StopForRunFault(const TTitleFailure& failure);

    const TUpdateContext& context_;
    TUpdateJournal& journal_;
    TCatalogueTranscript& transcript_;
    TCatalogueKeys& readKeys_;
    int categoriesEntry_;  // the categories key's entry in readKeys_, once a category is read
    int moviesEntry_;      // the current category's "movies" key's entry in readKeys_
    int titleEntry_;       // the current title key's entry in readKeys_
    // The category folder this run has made (or found) last: the titles of
    // one category are filed one after another, and ask for it once.
    TString madeCategoryFolder_;
};
