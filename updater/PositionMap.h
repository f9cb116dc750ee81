// TPositionMap: title folder name -> rank inside one category. Lower ranks
// come first. A rank is a 32-bit signed value held in the map's value slot.
#pragma once

#include "core/Map.h"

class TPositionMap : public TMap {
public:
    TPositionMap() : TMap(nullptr) {}
    ~TPositionMap() override = default;

    void SetRank(const char* name, int rank);
    bool LookupRank(const char* name, int& rank) const;

    static void* RankValue(int rank);
    static int RankOf(void* value);
};
