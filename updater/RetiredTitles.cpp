#include "updater/RetiredTitles.h"

#include <cstdint>
#include <new>

#include "core/Map.h"
#include "core/OwningMap.h"
#include "core/PtrGroup.h"
#include "core/String.h"
#include "updater/CatalogueTranscript.h"
#include "updater/UpdateJournal.h"

namespace {

// One separator below every character a key name holds: the keys of one
// category sort together, after the category's own.
const char kKeySeparator = '\x01';

// Whether the walk meets the key named `a` before the key named `b` among
// the subkeys of one key.
bool WalkMeetsFirst(const TString& a, const TString& b) {
    return CompareNoCase(a.CStr(), b.CStr()) > 0;
}

TString TitleOrderKey(const TString& categoryKey, const TString& titleKey) {
    return LowerCaseString((categoryKey + kKeySeparator + titleKey).CStr());
}

// The retired titles, in the walk's order: by category key, then by title
// key, each from the last; each with its category key in lower case.
class TRetiredOrder {
public:
    TRetiredOrder() = default;
    ~TRetiredOrder() {
        delete[] titles_;
        delete[] categories_;
    }

    void Note(const TJournalTitle& title) {
        const TString key = TitleOrderKey(title.key.category, title.key.title);
        if (key.IsValid())
            byKey_.Set(key.CStr(), const_cast<TJournalTitle*>(&title));
    }
    // Lists the titles noted, from the last key to the first. False when
    // memory ran out.
    bool Settle() {
        count_ = byKey_.Count();
        titles_ = new (std::nothrow) const TJournalTitle*[count_ > 0 ? count_ : 1];
        categories_ = new (std::nothrow) TString[count_ > 0 ? count_ : 1];
        if (titles_ == nullptr || categories_ == nullptr)
            return false;
        TString key;
        void* value = nullptr;
        int at = count_;
        byKey_.First();
        while (at > 0 && byKey_.Next(key, value)) {
            const TJournalTitle* title = static_cast<const TJournalTitle*>(value);
            titles_[--at] = title;
            categories_[at] = LowerCaseString(title->key.category.CStr());
        }
        // The first of each category, in the walk's order.
        for (int i = count_ - 1; i >= 0; --i)
            firstOf_.Set(categories_[i].CStr(),
                         reinterpret_cast<void*>(static_cast<std::intptr_t>(i) + 1));
        return true;
    }
    int Count() const { return count_; }
    const TJournalTitle& At(int index) const { return *titles_[index]; }
    bool InCategory(int index, const TString& lowerCategory) const {
        return index >= 0 && index < count_ && categories_[index] == lowerCategory;
    }
    // The first retired title of the category; -1 for none.
    int FirstOf(const TString& lowerCategory) const {
        void* value = nullptr;
        if (!firstOf_.Lookup(lowerCategory.CStr(), value))
            return -1;
        return static_cast<int>(reinterpret_cast<std::intptr_t>(value)) - 1;
    }

private:
    TRetiredOrder(const TRetiredOrder&) = delete;
    TRetiredOrder& operator=(const TRetiredOrder&) = delete;

    TMap byKey_;    // TitleOrderKey -> the title
    TMap firstOf_;  // lower-case category key -> 1 + index of its first title
    const TJournalTitle** titles_ = nullptr;
    TString* categories_ = nullptr;
    int count_ = 0;
};

struct TNamedCategory {
    TString key;   // as recorded
    TString name;  // display name
};

// The retired categories the walk did not meet, in the walk's order.
class TRetiredCategories {
public:
    TRetiredCategories() = default;

    void Note(const TString& key, const TString& name) {
        const TString lower = LowerCaseString(key.CStr());
        if (lower.IsValid())
            byKey_.FindOrAdd(lower.CStr(), TNamedCategory{key, name});
    }
    // Lists them from the last key to the first; false when memory ran out.
    bool Settle() {
        bool whole = true;
        byKey_.ForEach([&](const TString&, TNamedCategory& category) {
            const int before = order_.Count();
            order_.Add("");
            if (order_.Count() != before + 1) {
                whole = false;
                return;
            }
            order_.At(before)->key = category.key;
            order_.At(before)->name = category.name;
        });
        next_ = order_.Count() - 1;
        return whole;
    }
    const TNamedCategory* Next() const { return next_ >= 0 ? order_.At(next_) : nullptr; }
    void Pop() { --next_; }

private:
    struct TListed : TNamedCategory {
        explicit TListed(const char*) {}  // as TPtrGroup makes its items
    };

    TOwningMap<TNamedCategory> byKey_;  // lower-case key -> the category
    TPtrGroup<TListed> order_;
    int next_ = -1;
};

class TMerge {
public:
    TMerge(const TUpdateJournal& journal, const TCatalogueTranscript& walked,
           TCatalogueTranscript& merged)
        : journal_(journal), walked_(walked), merged_(merged) {}

    bool Run() {
        NoteWalkedKeys();
        journal_.ForEachTitle([&](const TJournalTitle& title) {
            if (title.state == TJournalTitle::Done &&
                !HasKey(walkedKeys_, TitleOrderKey(title.key.category, title.key.title))) {
                retired_.Note(title);
                if (!HasKey(walkedKeys_, LowerCaseString(title.key.category.CStr())))
                    categories_.Note(title.key.category, title.names.categoryName);
            }
        });
        journal_.ForEachRetiredCategory([&](const TRetiredCategory& category) {
            if (!HasKey(walkedKeys_, LowerCaseString(category.key.CStr())))
                categories_.Note(category.key, category.name);
        });
        if (!retired_.Settle() || !categories_.Settle())
            return false;
        EmitAll();
        return true;
    }

private:
    static bool HasKey(const TMap& map, const TString& key) {
        void* value = nullptr;
        return key.IsValid() && map.Lookup(key.CStr(), value);
    }

    void NoteWalkedKeys() {
        const TPtrGroup<TTranscriptEntry>& entries = walked_.Entries();
        TString category;
        for (int i = 0; i < entries.Count(); ++i) {
            const TTranscriptEntry& entry = *entries.At(i);
            if (entry.isCategory) {
                category = entry.key;
                walkedKeys_.Set(LowerCaseString(category.CStr()).CStr(), nullptr);
            } else {
                walkedKeys_.Set(TitleOrderKey(category, entry.key).CStr(), nullptr);
            }
        }
    }

    // Categories from both lists, each list in the walk's order.
    void EmitAll() {
        const TPtrGroup<TTranscriptEntry>& entries = walked_.Entries();
        int i = 0;
        while (i < entries.Count() || categories_.Next() != nullptr) {
            const TTranscriptEntry* walkedCategory = i < entries.Count() ? entries.At(i) : nullptr;
            const TNamedCategory* retired = categories_.Next();
            if (retired != nullptr &&
                (walkedCategory == nullptr || WalkMeetsFirst(retired->key, walkedCategory->key))) {
                const TNamedCategory category = *retired;
                categories_.Pop();
                merged_.AddCategory(category.key, category.name);
                EmitTitles(category.key, nullptr, 0, 0);
                continue;
            }
            // The walk's category, and its titles up to the next category.
            int end = i + 1;
            while (end < entries.Count() && !entries.At(end)->isCategory)
                ++end;
            merged_.AddCategory(walkedCategory->key, walkedCategory->name);
            EmitTitles(walkedCategory->key, &entries, i + 1, end);
            i = end;
        }
        merged_.End(walked_.IsWhole());
    }

    // The walk's titles [from, to) of the category with the retired ones of
    // it, in the walk's order.
    void EmitTitles(const TString& categoryKey, const TPtrGroup<TTranscriptEntry>* entries,
                    int from, int to) {
        const TString lower = LowerCaseString(categoryKey.CStr());
        int r = retired_.FirstOf(lower);
        for (int w = from; w < to || retired_.InCategory(r, lower);) {
            const TTranscriptEntry* walkedTitle = w < to ? entries->At(w) : nullptr;
            if (retired_.InCategory(r, lower) &&
                (walkedTitle == nullptr ||
                 WalkMeetsFirst(retired_.At(r).key.title, walkedTitle->key))) {
                const TJournalTitle& title = retired_.At(r++);
                merged_.AddTitle(title.key.title, title.names.titleName, title.names.position);
                continue;
            }
            merged_.AddTitle(walkedTitle->key, walkedTitle->name, walkedTitle->position);
            ++w;
        }
    }

    const TUpdateJournal& journal_;
    const TCatalogueTranscript& walked_;
    TCatalogueTranscript& merged_;
    TMap walkedKeys_;  // lower-case category keys, and TitleOrderKey of titles
    TRetiredOrder retired_;
    TRetiredCategories categories_;
};

}  // namespace

void MergeRetiredTitles(const TUpdateJournal& journal, const TCatalogueTranscript& walked,
                        TCatalogueTranscript& merged) {
    TMerge merge(journal, walked, merged);
    if (!merge.Run())
        merged.End(false);
}
