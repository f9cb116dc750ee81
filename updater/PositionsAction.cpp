#include "updater/PositionsAction.h"

#include <new>

#include "core/Files.h"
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
    EndCategory();
    const TString categoryFolderName = SafeFolderName(categoryName);
    const TString categoryFolder = context_.contentFolder + categoryFolderName + '\\';
    const bool orderFileThere =
        SaveOrderFile(journal_, categoryFolderName, categoryFolder + Word(Vocab::metadata_txt));
    // An order file changed before it is kept could not be put back: one the
    // journal could not save, for want of memory or of a disk, is not changed.
    if (RanOutOfMemory(journal_.RunStop(), "keeping a category's order file") ||
        journal_.RunStop().Stopped())
        return;
    manager = new (std::nothrow) TPositionManager(false);
    if (manager != nullptr) {
        manager->SetFolder(categoryFolder);
        manager->ReadOrder(orderFileThere);
    }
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
    if (manager != nullptr)
        manager->PlaceUnsaved(SafeFolderName(titleName), position);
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

namespace {

bool HasFolder(const TPositionManager& manager) {
    bool isFolder = false;
    return PathExists(manager.Folder().CStr(), isFolder) && isFolder;
}

}  // namespace

// The category's order file is written once, with every title placed: the
// file each placement's write would have left at the end. A category that
// has no folder (none of its titles could be filed) has no order file to
// write. A run that stops before writes nothing more; the next run puts the
// order files the journal kept back and places the titles again.
void TPositionsAction::EndCategory() {
    if (manager != nullptr && manager->HasUnsavedOrder() && !Stopped() && !manager->SaveOrder() &&
        HasFolder(*manager)) {
        journal_.RunStop().Stop(
            "A category's order file could not be written: %s. The update stops here; the "
            "earlier titles are left for a later run.",
            manager->OrderFilePath().CStr());
    }
    delete manager;
    manager = nullptr;
}
