/*
 * Stores key names as a tree: each entry holds one name and its parent's index, and a full path is
 * built only on request. Add refuses a parent index not yet recorded, so a parent's index is lower
 * than its child's. A failed Add marks the whole set as lost for good, and its kLost, passed on as
 * a parent, fails in turn.
 */
#include "updater/CatalogueKeys.h"

#include <climits>
#include <cstring>
#include <new>

#include "core/PointerArray.h"

namespace {

const int kFirstBlockRoom = 16;

}  // namespace

TCatalogueKeys::~TCatalogueKeys() {
    for (int i = 0; i < blockCount_; ++i)
        delete[] blocks_[i];
    delete[] blocks_;
}

// With 64 entries a block, index 70 is slot 6 of block 1.
TCatalogueKeys::TEntry& TCatalogueKeys::At(int index) const {
    return blocks_[index / kBlockEntries][index % kBlockEntries];
}

bool TCatalogueKeys::Grow() {
    if (count_ < blockCount_ * kBlockEntries)
        return true;
    // Room for one more block: only the list of blocks is copied, a pointer each.
    if (blockCount_ >= INT_MAX / kBlockEntries - 1 ||
        !GrowPointerArray(blocks_, blockCount_, blockRoom_, kFirstBlockRoom))
        return false;
    // If this fails, blockCount_ is unchanged, so a later Add can try again.
    TEntry* block = new (std::nothrow) TEntry[kBlockEntries];
    if (block == nullptr)
        return false;
    blocks_[blockCount_++] = block;
    return true;
}

int TCatalogueKeys::Add(int parent, const TString& name) {
    const bool parentKnown = parent == kProductKey || (parent >= 0 && parent < count_);
    // Grow comes last, so a refused name or parent allocates nothing.
    if (!parentKnown || !name.IsValid() || name.Length() == 0 || !Grow()) {
        lost_ = true;
        return kLost;
    }
    TEntry& entry = At(count_);
    entry.name = name;
    entry.parent = parent;
    return count_++;
}

TString TCatalogueKeys::PathOf(int index) const {
    if (index < 0 || index >= count_)
        return TString::Invalid();
    // Parents come before their keys, so the walk up ends.
    long length = -1;
    for (int at = index; at != kProductKey; at = At(at).parent)
        length += At(at).name.Length() + 1;
    if (length >= INT_MAX)
        return TString::Invalid();
    TString path;
    char* buffer = path.LockBuffer(static_cast<int>(length) + 1);
    if (buffer == nullptr)
        return TString::Invalid();
    buffer[length] = '\0';
    long end = length;
    // Fills from the end, as the walk meets the deepest name first: "t1" lands at 3, the backslash
    // at 2, "c1" at 0.
    for (int at = index; at != kProductKey; at = At(at).parent) {
        const TString& name = At(at).name;
        end -= name.Length();
        std::memcpy(buffer + end, name.CStr(), name.Length());
        if (end > 0)
            buffer[--end] = '\\';
    }
    path.UnlockBuffer(buffer);
    return path;
}
