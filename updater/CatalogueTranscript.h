// What the update pass read of the catalogue that the positions pass needs
// again: each category's display name and, in the order of the walk, each of
// its titles' display names and recorded positions. Nothing changes the
// catalogue between the two passes, so the positions pass replays this
// instead of walking the registry a second time, and ends as that walk would.
#pragma once

#include "core/PtrGroup.h"
#include "core/String.h"

struct TTranscriptEntry {
    explicit TTranscriptEntry(const char* name) : name(name) {}
    TString name;             // display name of a category or a title
    TString key;              // the name of its key
    bool isCategory = false;  // a category: the titles after it are its own
    int position = 0;         // a title's recorded position
};

class TCatalogueTranscript {
public:
    TCatalogueTranscript() = default;

    void AddCategory(const TString& categoryKey, const TString& categoryName);
    void AddTitle(const TString& titleKey, const TString& titleName, int position);
    // The walk has ended; walkedAll: it read every category and title.
    void End(bool walkedAll);

    // Whether it holds the whole walk: it ended, the walk read everything,
    // and no entry was lost.
    bool IsWhole() const { return ended_ && !lost_; }
    const TPtrGroup<TTranscriptEntry>& Entries() const { return entries_; }

private:
    TCatalogueTranscript(const TCatalogueTranscript&) = delete;
    TCatalogueTranscript& operator=(const TCatalogueTranscript&) = delete;

    TTranscriptEntry* Add(const TString& key, const TString& name);

    TPtrGroup<TTranscriptEntry> entries_;
    bool ended_ = false;
    bool lost_ = false;
};
