// TPositionsAction: the positions pass of the content update. For each
// category it loads the category folder's order, then places every
// registered title at the position the earlier version recorded for it. It
// also takes each category it meets out of `defaultCategories`.
#pragma once

#include "core/Map.h"
#include "updater/CatalogueTranscript.h"
#include "updater/MovieAction.h"
#include "updater/PositionManager.h"
#include "updater/UpdateContext.h"

class TUpdateJournal;

class TPositionsAction : public TMovieAction {
public:
    // journal: records each order file before the pass first changes it.
    // Both must outlive the action.
    TPositionsAction(const TUpdateContext& context, TUpdateJournal& journal);
    virtual ~TPositionsAction();

    // Lower-cased default category names, filled by the caller before the
    // walk; the names of the categories walked are removed from it.
    TMap defaultCategories;

    // Does what a walk of the catalogue does, from what the update pass read
    // of it (a whole transcript), without reading the registry again.
    void Replay(const TCatalogueTranscript& transcript);

protected:
    void BeginCategory() override;
    void Visit(LbProgressCallback callback, FILE* log) override;
    void EndCategory() override;
    bool Stopped() const override;

private:
    void PlaceTitle(int position);

    TPositionManager* manager;  // owned; null outside a category
    const TUpdateContext& context_;
    TUpdateJournal& journal_;
};
