#include "updater/CatalogueTranscript.h"

TTranscriptEntry* TCatalogueTranscript::Add(const TString& key, const TString& name) {
    const int count = entries_.Count();
    entries_.Add(name.CStr());
    TTranscriptEntry* entry = entries_.At(count);
    if (entry != nullptr)
        entry->key = key;
    if (entry == nullptr || !name.IsValid() || !entry->name.IsValid() || !entry->key.IsValid()) {
        lost_ = true;
        return nullptr;
    }
    return entry;
}

void TCatalogueTranscript::AddCategory(const TString& categoryKey, const TString& categoryName) {
    if (TTranscriptEntry* entry = Add(categoryKey, categoryName))
        entry->isCategory = true;
}

void TCatalogueTranscript::AddTitle(const TString& titleKey, const TString& titleName,
                                    int position) {
    if (TTranscriptEntry* entry = Add(titleKey, titleName))
        entry->position = position;
}

void TCatalogueTranscript::End(bool walkedAll) {
    ended_ = true;
    lost_ = lost_ || !walkedAll;
}
