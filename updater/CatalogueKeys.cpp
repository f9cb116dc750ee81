#include "updater/CatalogueKeys.h"

#include <climits>
#include <cstring>
#include <new>

namespace {

const int kFirstCapacity = 64;

}  // namespace

TCatalogueKeys::~TCatalogueKeys() {
    delete[] entries_;
}

bool TCatalogueKeys::Grow() {
    if (count_ < capacity_)
        return true;
    if (capacity_ > INT_MAX / 2)
        return false;
    const int capacity = capacity_ > 0 ? capacity_ * 2 : kFirstCapacity;
    TEntry* entries = new (std::nothrow) TEntry[capacity];
    if (entries == nullptr)
        return false;
    // Copies share their texts: nothing here can fail.
    for (int i = 0; i < count_; ++i)
        entries[i] = entries_[i];
    delete[] entries_;
    entries_ = entries;
    capacity_ = capacity;
    return true;
}

int TCatalogueKeys::Add(int parent, const TString& name) {
    const bool parentKnown = parent == kProductKey || (parent >= 0 && parent < count_);
    if (!parentKnown || !name.IsValid() || name.Length() == 0 || !Grow()) {
        lost_ = true;
        return kLost;
    }
    entries_[count_].name = name;
    entries_[count_].parent = parent;
    return count_++;
}

TString TCatalogueKeys::PathOf(int index) const {
    if (index < 0 || index >= count_)
        return TString::Invalid();
    // Parents come before their keys, so the walk up ends.
    long length = -1;
    for (int at = index; at != kProductKey; at = entries_[at].parent)
        length += entries_[at].name.Length() + 1;
    if (length >= INT_MAX)
        return TString::Invalid();
    TString path;
    char* buffer = path.LockBuffer(static_cast<int>(length) + 1);
    if (buffer == nullptr)
        return TString::Invalid();
    buffer[length] = '\0';
    long end = length;
    for (int at = index; at != kProductKey; at = entries_[at].parent) {
        const TString& name = entries_[at].name;
        end -= name.Length();
        std::memcpy(buffer + end, name.CStr(), name.Length());
        if (end > 0)
            buffer[--end] = '\\';
    }
    path.UnlockBuffer(buffer);
    return path;
}
