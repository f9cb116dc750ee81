/*
 * Appends entries in call order; one failed append or an incomplete walk leaves the transcript not
 * whole for good.
 */
#include "updater/CatalogueTranscript.h"

TTranscriptEntry* TCatalogueTranscript::Add(const TString& name) {
    const int count = entries_.Count();
    entries_.Add(name.CStr());
    // The count before the append is the new entry's index, so null here means nothing was added.
    TTranscriptEntry* entry = entries_.At(count);
    if (entry == nullptr || !name.IsValid() || !entry->name.IsValid()) {
        lost_ = true;
        return nullptr;
    }
    return entry;
}

void TCatalogueTranscript::AddCategory(const TString& categoryName) {
    if (TTranscriptEntry* entry = Add(categoryName))
        entry->isCategory = true;
}

void TCatalogueTranscript::AddTitle(const TString& titleName, int position) {
    if (TTranscriptEntry* entry = Add(titleName))
        entry->position = position;
}

void TCatalogueTranscript::End(bool walkedAll) {
    ended_ = true;
    lost_ = lost_ || !walkedAll;
}
