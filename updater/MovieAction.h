// TMovieAction: the visitor that walks the content registry of the earlier
// version, category by category and title by title, keeping the current
// category and title in its fields for the operations of its subclasses.
#pragma once

#include <cstdio>

#include "core/RegKey.h"
#include "core/String.h"
#include "ludobox/LbInstaller.h"

// The progress callback of the content update: one text per title, or null.
typedef void(LUDOBOX_STDCALL* LbProgressCallback)(const char* text);

class TMovieAction {
public:
    TMovieAction() = default;

    // Walks every category and every title of the content registry, from the
    // last subkey to the first, calling BeginCategory, Visit and EndCategory.
    void Walk(LbProgressCallback callback, FILE* log);

    // After a walk: whether the categories key was there, and whether every
    // subkey of it and of each "movies" key was visited (never after a walk
    // that was stopped).
    bool CatalogueFound() const { return catalogueFound_; }
    bool WalkComplete() const { return walkComplete_; }

protected:
    // Actions are made as local objects of their users, never deleted through
    // this class.
    ~TMovieAction() = default;

    virtual void Visit(LbProgressCallback callback, FILE* log) = 0;
    // True when the walk must end where it is: the run was stopped.
    virtual bool Stopped() const { return false; }
    virtual void BeginCategory() {}
    virtual void EndCategory() {}

    TString titleName;        // display name of the current title
    TString categoryName;     // display name of the current category
    TString categoryKeyName;  // subkey name of the current category key
    TString titleKeyName;     // subkey name of the current title key
    TRegKey moviesKey;        // the "movies" key of the current category

private:
    TMovieAction(const TMovieAction&) = delete;
    TMovieAction& operator=(const TMovieAction&) = delete;

    void WalkCategory(const TRegKey& categories, const TString& name, LbProgressCallback callback,
                      FILE* log);
    void WalkTitles(LbProgressCallback callback, FILE* log);

    bool catalogueFound_ = false;
    bool walkComplete_ = false;
};
