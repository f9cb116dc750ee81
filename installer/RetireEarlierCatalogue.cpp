#include "installer/RetireEarlierCatalogue.h"

#include "core/Map.h"
#include "core/ProductRecords.h"
#include "core/PtrGroup.h"
#include "core/RegKey.h"
#include "core/String.h"
#include "core/Vocabulary.h"
#include "updater/CatalogueKeys.h"
#include "updater/UpdateJournal.h"

namespace {

// The categories key's path below the vendor key.
TString CategoriesPath() {
    return TString(kProductKeyName) + '\\' + Word(Vocab::content) + '\\' + Word(Vocab::categories);
}

TString TitlePath(const TTitleKey& key) {
    return CategoriesPath() + '\\' + key.category + '\\' + Word(Vocab::movies2) + '\\' + key.title;
}

TString FiledKey(const TString& category, const TString& title) {
    return LowerCaseString((category + '\\' + title).CStr());
}

bool Has(const TMap& map, const TString& key) {
    void* value = nullptr;
    return key.IsValid() && map.Lookup(key.CStr(), value);
}

// The names of a path below the product key, split at its backslashes.
void SplitPath(const TString& path, TPtrGroup<TString>& names) {
    int start = 0;
    for (int at = 0; at <= path.Length(); ++at) {
        if (at < path.Length() && path.CharAt(at) != '\\')
            continue;
        names.Add(path.Substring(start, at).CStr());
        start = at + 1;
    }
}

// The keys of the title that a read key lies at or below, and whether it is
// the title key itself; false for a key above the titles.
bool TitleOfReadKey(const TString& path, TTitleKey& key, bool& isTitleKey) {
    TPtrGroup<TString> names;
    SplitPath(path, names);
    const int kTitleDepth = 5;  // content\categories\<category>\movies\<title>
    if (names.Count() < kTitleDepth || *names.At(0) != Word(Vocab::content) ||
        *names.At(1) != Word(Vocab::categories) || *names.At(3) != Word(Vocab::movies2))
        return false;
    key.category = *names.At(2);
    key.title = *names.At(4);
    isTitleKey = names.Count() == kTitleDepth;
    return true;
}

bool DeleteKey(const TRegKey& vendorKey, const TString& path) {
    return vendorKey.DeleteKeyWithoutSubKeys(path) || vendorKey.DeleteKeyWithSubKeys(path);
}

// The keys read by name below the titles filed, from the last recorded to
// the first: each goes after its subkeys. The title keys that went are noted
// in `deleted`.
void DeleteReadKeysOfFiledTitles(const TRegKey& vendorKey, const TCatalogueKeys& readKeys,
                                 const TMap& filed, TMap& deleted) {
    const TString productKey = TString(kProductKeyName) + '\\';
    for (int i = readKeys.Count() - 1; i >= 0; --i) {
        const TString path = readKeys.PathOf(i);
        TTitleKey key;
        bool isTitleKey = false;
        if (!path.IsValid() || !TitleOfReadKey(path, key, isTitleKey))
            continue;
        const TString filedKey = FiledKey(key.category, key.title);
        if (!Has(filed, filedKey))
            continue;
        if (DeleteKey(vendorKey, productKey + path) && isTitleKey)
            deleted.Set(filedKey.CStr(), nullptr);
    }
}

// A category key whose "movies" key holds no title, or that has none: it may
// go. A title whose name cannot be read counts as one.
bool HoldsNoTitle(const TRegKey& categories, const TString& categoryName) {
    TSubKeyCursor titles(categories, categoryName + '\\' + Word(Vocab::movies2));
    TString title;
    return titles.IsClosed() || (!titles.NextName(title) && titles.Complete());
}

// The category keys below which no title is left go, each recorded first.
// True when no category is left.
bool RetireEmptyCategories(const TRegKey& vendorKey, TUpdateJournal& journal, TString& kept) {
    TSubKeyCursor categories(vendorKey, CategoriesPath());
    if (categories.IsClosed())
        return true;
    bool anyLeft = false;
    TString name;
    while (categories.NextName(name)) {
        if (!HoldsNoTitle(categories, name)) {
            anyLeft = true;
            continue;
        }
        journal.RetireCategory(name, categories.ReadSubKeyText(name));
        if (journal.RunStop().Stopped())
            return false;
        // Its "movies" key, when there is one, goes first with one call.
        categories.DeleteKeyWithoutSubKeys(name + '\\' + Word(Vocab::movies2));
        if (!categories.DeleteSubKey(name)) {
            anyLeft = true;
            if (kept.Length() == 0)
                kept = CategoriesPath() + '\\' + name;
        }
    }
    return !anyLeft && categories.Complete();
}

}  // namespace

bool RetireEarlierCatalogue(const TRegKey& vendorKey, TUpdateJournal& journal,
                            const TCatalogueKeys& readKeys, TString& kept) {
    if (vendorKey.IsClosed())
        return false;
    TMap filed;
    journal.ForEachTitle([&](const TJournalTitle& title) {
        if (title.state == TJournalTitle::Done)
            filed.Set(FiledKey(title.key.category, title.key.title).CStr(), nullptr);
    });
    TMap deleted;
    // A list that lost a key might miss a key below a title: each title key
    // is then walked.
    if (readKeys.IsWhole())
        DeleteReadKeysOfFiledTitles(vendorKey, readKeys, filed, deleted);
    journal.ForEachTitle([&](const TJournalTitle& title) {
        if (title.state != TJournalTitle::Done ||
            Has(deleted, FiledKey(title.key.category, title.key.title)))
            return;
        const TString path = TitlePath(title.key);
        if (DeleteKey(vendorKey, path))
            return;
        // Kept: the next run that meets these keys knows them as filed.
        journal.KeepTitleEntry(title.key);
        if (kept.Length() == 0)
            kept = path;
    });
    if (!RetireEmptyCategories(vendorKey, journal, kept))
        return false;
    const TString content = TString(kProductKeyName) + '\\' + Word(Vocab::content);
    vendorKey.DeleteKeyWithoutSubKeys(CategoriesPath());
    vendorKey.DeleteKeyWithoutSubKeys(content);
    if (vendorKey.DeleteSubKey(kProductKeyName))
        return true;
    if (kept.Length() == 0)
        kept = kProductKeyName;
    return false;
}
