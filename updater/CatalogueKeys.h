// The keys of the earlier catalogue that the update pass read by name, for
// the rescue to delete each with one call. Every key is recorded after the
// key that holds it, so that from the last recorded to the first each key
// comes before the key that holds it: the deepest first, as the registry
// deletes keys.
#pragma once

#include "core/String.h"

class TCatalogueKeys {
public:
    // The parent of a key right below the product key.
    static constexpr int kProductKey = -1;
    // What Add gives for a key it could not record.
    static constexpr int kLost = -2;

    TCatalogueKeys() = default;
    ~TCatalogueKeys();

    // Records the key `name` (one name) below the recorded key `parent`, or
    // right below the product key, and returns its index. A key whose
    // parent was not recorded, or that cannot be held, is lost.
    int Add(int parent, const TString& name);

    // No key handed to Add was lost.
    bool IsWhole() const { return !lost_; }
    int Count() const { return count_; }
    // The path of the recorded key `index` below the product key, its names
    // joined by backslashes; the invalid string when it cannot be made.
    TString PathOf(int index) const;

private:
    struct TEntry {
        TString name;
        int parent = kProductKey;
    };

    TCatalogueKeys(const TCatalogueKeys&) = delete;
    TCatalogueKeys& operator=(const TCatalogueKeys&) = delete;

    // The entries are kept in blocks that never move: recording a key never
    // copies the keys before it, so that a catalogue of a hundred thousand
    // keys grows by small steps and never pauses the run for a large copy.
    static constexpr int kBlockEntries = 64;

    TEntry& At(int index) const;
    bool Grow();

    TEntry** blocks_ = nullptr;
    int blockCount_ = 0;
    int blockRoom_ = 0;
    int count_ = 0;
    bool lost_ = false;
};
