#include "updater/PositionsAction.h"

#include <climits>
#include <cstdlib>
#include <new>

#include "core/Allocation.h"
#include "core/Names.h"
#include "core/Vocabulary.h"
#include "updater/MovieActionReaders.h"
#include "updater/OrderFileBackup.h"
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
    SaveOrderFile(journal_, categoryFolderName, categoryFolder + Word(Vocab::metadata_txt));
    if (!AllocationRefused())
        manager = new (std::nothrow) TPositionManager(false);
    if (manager != nullptr) {
        manager->SetFolder(categoryFolder);
        manager->LoadOrder();
    }
    defaultCategories.Remove(LowerCaseString(categoryName.CStr()).CStr());
}

void TPositionsAction::Visit(LbProgressCallback, FILE*) {
    if (manager == nullptr)
        return;
    // The title's "position" opened by its path below the category's titles,
    // without opening the title key on its own.
    const TString positionPath = titleKeyName + '\\' + Word(Vocab::position);
    const int position = ParsePosition(ReadSubKeyValue(moviesKey, positionPath));
    manager->SetPosition(SafeFolderName(titleName), position);
}

void TPositionsAction::EndCategory() {
    delete manager;
    manager = nullptr;
}

int ParsePosition(const TString& text) {
    const long value = std::strtol(text.CStr(), nullptr, 10);
    if (value > INT_MAX)
        return INT_MAX;
    if (value < INT_MIN)
        return INT_MIN;
    return static_cast<int>(value);
}
