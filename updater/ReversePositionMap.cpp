/*
 * Sorts names by rank in a map keyed by text: AddEntry turns the rank into a padded key, and
 * NextEntry turns the key back into a number. The map owns the name copies.
 */
#include "updater/ReversePositionMap.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "core/Allocation.h"

TString RankKey(long rank) {
    char digits[32];
    std::snprintf(digits, sizeof digits, "%ld", rank);
    char key[kRankKeyLength + sizeof digits];
    const int length = static_cast<int>(std::strlen(digits));
    // Rank 42 has 2 digits and gets 14 zeros; digits of 16 characters or more get none.
    const int padding = length < kRankKeyLength ? kRankKeyLength - length : 0;
    std::memset(key, '0', padding);
    std::memcpy(key + padding, digits, length + 1);
    return TString(key);
}

TReversePositionMap::TReversePositionMap() : TMap(DeleteStringValue) {}

void TReversePositionMap::AddEntry(long rank, const char* name) {
    if (AllocationRefused())
        return;
    TString* copy = new (std::nothrow) TString(name);
    if (copy == nullptr)
        return;
    const TString key = RankKey(rank);
    const int before = Count();
    Set(key.CStr(), copy);
    // An unchanged count can also mean that an equal rank was replaced. Get then returns the new
    // copy, which the map owns and which must not be deleted here.
    if (Count() == before && Get(key.CStr()) != copy)
        delete copy;  // no room for the entry
}

bool TReversePositionMap::NextEntry(long& rank, TString& name) {
    TString key;
    void* value = nullptr;
    if (!Next(key, value)) {
        rank = 0;
        name.Clear();
        return false;
    }
    // atol reads base 10, so the leading zeros do not matter.
    rank = std::atol(key.CStr());
    if (value != nullptr)
        name = *static_cast<TString*>(value);
    else
        name.Clear();
    return true;
}
