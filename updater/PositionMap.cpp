/*
 * Keeps each rank in the map's pointer slot itself, so there is no value to free.
 */
#include "updater/PositionMap.h"

#include <cstdint>

void TPositionMap::SetRank(const char* name, int rank) {
    Set(name, RankValue(rank));
}

bool TPositionMap::LookupRank(const char* name, int& rank) const {
    // A missing name leaves the caller's rank unchanged.
    void* value = nullptr;
    if (!Lookup(name, value))
        return false;
    rank = RankOf(value);
    return true;
}

// intptr_t carries the sign across the pointer's width, so -5 comes back as -5.
void* TPositionMap::RankValue(int rank) {
    return reinterpret_cast<void*>(static_cast<intptr_t>(rank));
}

int TPositionMap::RankOf(void* value) {
    return static_cast<int>(reinterpret_cast<intptr_t>(value));
}
