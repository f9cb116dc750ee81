// TTrackedUpdateAction: the update pass, watched. Besides migrating and filing
// each title (TUpdateMovieAction), it notes in a TUpdateRecord what the rest of
// the update must not destroy: which old title folders each title took files
// out of (for the retirement of the earlier version's media folder) and which
// category folders received titles (for the default-category trim).
#pragma once

#include "core/Map.h"
#include "core/String.h"
#include "updater/ConsumedMedia.h"
#include "updater/UpdateMovieAction.h"

struct TUpdateRecord {
    TUpdateRecord() : filedComplete(true) {}

    TConsumedMedia consumed;
    // Keys: FolderNameKey of each category folder that titles were filed into.
    TMap filedFolders;
    // False when a category folder could not be noted in `filedFolders`.
    bool filedComplete;
};

class TTrackedUpdateAction : public TUpdateMovieAction {
public:
    // consoleFolder: the earlier version's console folder, ending in a
    // backslash. The record must outlive the action.
    TTrackedUpdateAction(const TString& consoleFolder, TUpdateRecord& record);

protected:
    void Visit(TProgressCallback callback, FILE* log) override;

private:
    void NoteFiledFolder();

    TString mediaFolder_;  // console folder + "content\zylmedia\"
    TUpdateRecord& record_;
};
