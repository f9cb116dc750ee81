#include "updater/TitleOrder.h"

#include <climits>
#include <cstring>
#include <new>

#include "core/String.h"

namespace {

const int kFirstCapacity = 16;

// Place turns every rank r into 2r + 1 and the position p into 2p; both stay
// in the 32-bit range while r and p lie within these bounds.
const int kLowestDoublingValue = INT_MIN / 2;
const int kHighestDoublingValue = (INT_MAX - 1) / 2;

bool CanDouble(int value) {
    return value >= kLowestDoublingValue && value <= kHighestDoublingValue;
}

int DecimalDigits(int value) {
    int digits = 1;
    while (value / 10 != 0) {
        value /= 10;
        ++digits;
    }
    return digits;
}

}  // namespace

bool RankKeyPrecedes(int rank, int other) {
    if (rank >= 0 && other >= 0)
        return rank < other;
    if ((rank < 0) != (other < 0))
        return rank < 0;
    // Both negative: "-" sorts before "0", so the longer text, padded less,
    // comes first; texts of one length compare by their digits.
    const int digits = DecimalDigits(rank);
    const int otherDigits = DecimalDigits(other);
    if (digits != otherDigits)
        return digits > otherDigits;
    return rank > other;
}

TTitleOrder::TTitleOrder() : entries_(nullptr), count_(0), capacity_(0), index_(nullptr) {}

TTitleOrder::~TTitleOrder() {
    Clear();
    delete[] entries_;
}

void TTitleOrder::Clear() {
    for (int i = 0; i < count_; ++i)
        delete[] entries_[i].name;
    count_ = 0;
    index_.Clear();
}

const char* TTitleOrder::NameAt(int index) const {
    return index >= 0 && index < count_ ? entries_[index].name : nullptr;
}

int TTitleOrder::RankAt(int index) const {
    return index >= 0 && index < count_ ? entries_[index].rank : 0;
}

bool TTitleOrder::Contains(const char* name) const {
    void* copy = nullptr;
    return index_.Lookup(name, copy);
}

void TTitleOrder::SetRank(const char* name, int rank) {
    TRankedName entry;
    if (!Detach(name, entry) && !NewEntry(name, entry))
        return;
    entry.rank = rank;
    Insert(entry);
}

void TTitleOrder::Place(const char* name, int position) {
    if (!RanksCanDouble(position)) {
        Renumber();
        const int last = count_ + 1;
        position = position < 0 ? 0 : (position > last ? last : position);
    }
    TRankedName entry;
    const bool held = Detach(name, entry) || NewEntry(name, entry);
    DoubleRanks();
    if (!held)
        return;
    entry.rank = 2 * position;
    Insert(entry);
}

void TTitleOrder::Renumber() {
    for (int i = 0; i < count_; ++i)
        entries_[i].rank = i + 1;
}

bool TTitleOrder::RanksCanDouble(int position) const {
    if (!CanDouble(position))
        return false;
    for (int i = 0; i < count_; ++i) {
        if (!CanDouble(entries_[i].rank))
            return false;
    }
    return true;
}

// 2r + 1 keeps the numeric order, so the ranks that are not negative stay in
// place. The negative ones come first, and their keys' order can change (-5
// before -7, but -9 after -13): they are sorted again among themselves.
void TTitleOrder::DoubleRanks() {
    for (int i = 0; i < count_; ++i)
        entries_[i].rank = 2 * entries_[i].rank + 1;
    for (int i = 1; i < count_ && entries_[i].rank < 0; ++i) {
        if (!RankKeyPrecedes(entries_[i].rank, entries_[i - 1].rank))
            continue;
        const TRankedName moved = entries_[i];
        const int slot = SlotAfter(moved.rank, i);
        std::memmove(entries_ + slot + 1, entries_ + slot, (i - slot) * sizeof(TRankedName));
        entries_[slot] = moved;
    }
}

// Takes the entry of the name out of the order; false when it is not held.
bool TTitleOrder::Detach(const char* name, TRankedName& entry) {
    void* copy = nullptr;
    if (!index_.Lookup(name, copy))
        return false;
    for (int i = 0; i < count_; ++i) {
        if (entries_[i].name != copy)
            continue;
        entry = entries_[i];
        std::memmove(entries_ + i, entries_ + i + 1, (count_ - i - 1) * sizeof(TRankedName));
        --count_;
        return true;
    }
    return false;
}

// A new entry for the name, indexed, with room for it in the order.
bool TTitleOrder::NewEntry(const char* name, TRankedName& entry) {
    if (!Grow())
        return false;
    char* copy = DupText(name);
    if (copy == nullptr)
        return false;
    const int before = index_.Count();
    index_.Set(copy, copy);
    if (index_.Count() == before) {
        delete[] copy;  // no room in the index
        return false;
    }
    entry.name = copy;
    entry.rank = 0;
    return true;
}

void TTitleOrder::Insert(const TRankedName& entry) {
    const int slot = SlotAfter(entry.rank, count_);
    std::memmove(entries_ + slot + 1, entries_ + slot, (count_ - slot) * sizeof(TRankedName));
    entries_[slot] = entry;
    ++count_;
}

// The first of the slots 0 to end - 1, which are in rank order, whose rank
// comes after `rank`; `end` when there is none.
int TTitleOrder::SlotAfter(int rank, int end) const {
    int low = 0;
    int high = end;
    while (low < high) {
        const int middle = low + (high - low) / 2;
        if (RankKeyPrecedes(rank, entries_[middle].rank))
            high = middle;
        else
            low = middle + 1;
    }
    return low;
}

bool TTitleOrder::Grow() {
    if (count_ < capacity_)
        return true;
    if (capacity_ > INT_MAX / 2)
        return false;
    const int capacity = capacity_ > 0 ? capacity_ * 2 : kFirstCapacity;
    TRankedName* entries = new (std::nothrow) TRankedName[capacity];
    if (entries == nullptr)
        return false;
    if (count_ > 0)
        std::memcpy(entries, entries_, count_ * sizeof(TRankedName));
    delete[] entries_;
    entries_ = entries;
    capacity_ = capacity;
    return true;
}
