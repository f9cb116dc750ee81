// TReversePositionMap: RankKey(rank) -> an owned copy of the title folder
// name. Walked from its first key it yields the names in rank order.
#pragma once

#include "core/Map.h"
#include "core/String.h"

const int kRankKeyLength = 16;

// The rank as decimal text ("%ld"), left-padded with "0" to 16 characters, so
// that the byte order of keys is the numeric order of non-negative ranks.
TString RankKey(long rank);

class TReversePositionMap : public TMap {
public:
    TReversePositionMap();
    ~TReversePositionMap() override = default;

    // Sets RankKey(rank) to a new copy of the name; an equal rank replaces the
    // earlier name.
    void AddEntry(long rank, const char* name);
    // The next entry of the walk started with First(); false at the end, with
    // rank 0 and the empty name.
    bool NextEntry(long& rank, TString& name);
};
