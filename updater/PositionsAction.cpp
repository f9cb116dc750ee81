/*
 * Applies recorded positions to one category's order file at a time, driven by the inherited
 * registry walk or by a transcript. Either way the category name is set before BeginCategory and
 * the title name before PlaceTitle. The manager lives only from BeginCategory to EndCategory, and
 * while it is null titles are passed over.
 */
#include "updater/PositionsAction.h"

#include <new>

#include "core/Names.h"
#include "core/Vocabulary.h"
#include "updater/MovieActionReaders.h"
#include "updater/OrderFileBackup.h"
#include "updater/OutOfMemory.h"
#include "updater/RunStop.h"
#include "updater/UpdateJournal.h"

TPositionsAction::TPositionsAction(const TUpdateContext& context, TUpdateJournal& journal)
    : defaultCategories(nullptr), manager(nullptr), context_(context), journal_(journal) {}

TPositionsAction::~TPositionsAction() {
    EndCategory();
}

void TPositionsAction::BeginCategory() {
    // Releases a manager still held, so that the early return below leaves null and not the
    // previous category's manager.
    EndCategory();
    const TString categoryFolderName = SafeFolderName(categoryName);
    const TString categoryFolder = context_.contentFolder + categoryFolderName + '\\';
    // This must come before LoadOrder, which can already rewrite the file.
    SaveOrderFile(journal_, categoryFolderName, categoryFolder + Word(Vocab::metadata_txt));
    // An order file changed before it is kept could not be put back: one the
    // journal could not save, for want of memory or of a disk, is not changed.
    if (RanOutOfMemory(journal_.RunStop(), "keeping a category's order file") ||
        journal_.RunStop().Stopped())
        return;
    manager = new (std::nothrow) TPositionManager(false);
    if (manager != nullptr) {
        manager->SetFolder(categoryFolder);
        manager->LoadOrder();
    }
    // Reached even when no manager could be allocated, but not after the early return.
    defaultCategories.Remove(LowerCaseString(categoryName.CStr()).CStr());
}

bool TPositionsAction::Stopped() const {
    return journal_.RunStop().Stopped();
}

void TPositionsAction::Visit(LbProgressCallback, FILE*) {
    // Tested here as well as in PlaceTitle to spare the registry read when there is nothing to
    // place into.
    if (manager != nullptr)
        PlaceTitle(ReadTitlePosition(moviesKey, titleKeyName));
}

void TPositionsAction::PlaceTitle(int position) {
    // Replay comes here without Visit's test, for instance with a title listed ahead of any
    // category.
    if (manager != nullptr)
        manager->SetPosition(SafeFolderName(titleName), position);
}

void TPositionsAction::Replay(const TCatalogueTranscript& transcript) {
    const TPtrGroup<TTranscriptEntry>& entries = transcript.Entries();
    for (int i = 0; i < entries.Count() && !Stopped(); ++i) {
        const TTranscriptEntry& entry = *entries.At(i);
        if (entry.isCategory) {
            EndCategory();
            categoryName = entry.name;
            BeginCategory();
        } else {
            titleName = entry.name;
            PlaceTitle(entry.position);
        }
    }
    // The last category has no following category entry to close it.
    EndCategory();
}

void TPositionsAction::EndCategory() {
    delete manager;
    manager = nullptr;
}
