/*
 * Walks the catalogue as it stands now and compares each title found with the journal to tell why
 * it is still there. TLeftAction gets one Visit per title and adds one row to the list;
 * ReadCatalogueLeft then adds rows for what the walk could not tell. The retirement pointer both
 * receives the folders to keep and selects how a finished title is reported.
 */
#include "updater/CatalogueLeft.h"

#include "core/Retirement.h"
#include "core/String.h"
#include "core/Vocabulary.h"
#include "updater/MovieAction.h"
#include "updater/MovieActionReaders.h"
#include "updater/TitlesLeft.h"
#include "updater/UpdateJournal.h"

namespace {

class TLeftAction : public TMovieAction {
public:
    TLeftAction(const TUpdateJournal& journal, TTitlesLeft& left, TRetirement* retirement)
        : journal_(journal), left_(left), retirement_(retirement) {}

protected:
    void Visit(LbProgressCallback, FILE*) override {
        // Noted before the journal is consulted, so the folder is kept whatever the reason turns
        // out to be.
        if (retirement_ != nullptr)
            retirement_->NoteStaying(
                ReadSubKeyValue(moviesKey.OpenSubKey(titleKeyName), Word(Vocab::moviedir)));
        const TJournalTitle* title = journal_.Title(TTitleKey{categoryKeyName, titleKeyName});
        if (title == nullptr) {
            left_.Add(categoryName, titleName, TLeftReason::NotReached);
        } else if (title->failed) {
            left_.Add(categoryName, titleName, TLeftReason::Failed, title->failure.path,
                      title->failure.cause);
        } else if (title->state == TJournalTitle::Done && retirement_ != nullptr) {
            left_.Add(categoryName, titleName, TLeftReason::EntryKept, titleKeyName);
        } else {
            // Also takes a Done title when there is no retirement.
            left_.Add(categoryName, titleName, TLeftReason::NotReached);
        }
    }

private:
    const TUpdateJournal& journal_;
    TTitlesLeft& left_;
    TRetirement* retirement_;
};

}  // namespace

void ReadCatalogueLeft(const TUpdateJournal& journal, TTitlesLeft& left, TRetirement* retirement,
                       const TString& kept) {
    // The list may already hold rows, so only growth from here on counts.
    const int before = left.Count();
    TLeftAction action(journal, left, retirement);
    action.Walk(nullptr, nullptr);
    if (!action.WalkComplete()) {
        // A title whose key cannot be read may lie anywhere in the media folder.
        left.Add(TString(), TString(), TLeftReason::Unreadable);
        if (retirement != nullptr)
            retirement->KeepAllMedia();
    }
    // An Unreadable row counts as growth too, so `kept` is listed only after a complete walk that
    // met no title.
    if (left.Count() == before && kept.Length() > 0)
        left.Add(TString(), TString(), TLeftReason::EntryKept, kept);
}
