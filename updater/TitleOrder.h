// TTitleOrder: the title folder names of one category in rank order, each
// with its rank, and an index of the names. Lower ranks come first; ranks are
// ordered as their rank keys are (the decimal text left-padded with "0" to 16
// characters, compared byte by byte): numerically while they are not
// negative, every negative rank before them.
//
// A placement takes one entry out and puts it back at its rank's place. The
// doubling of the other ranks keeps their order, so nothing else moves; only
// negative ranks, which a placement keeps while the order file cannot be
// written, may change places among themselves.
#pragma once

#include "core/Map.h"

// Folders missing from the order file are ranked after every named one, from
// this rank up, in listing order.
const int kFirstUnlistedRank = 0x3FFFFFFF;

// True when the rank key of `rank` sorts before the rank key of `other`.
bool RankKeyPrecedes(int rank, int other);

class TTitleOrder {
public:
    TTitleOrder();
    ~TTitleOrder();

    void Clear();
    int Count() const { return count_; }
    // The name at `index` in rank order; null outside 0 to Count() - 1.
    const char* NameAt(int index) const;
    int RankAt(int index) const;
    bool Contains(const char* name) const;

    // Gives the name the rank, adding it when it is not held yet (nothing is
    // added when there is no memory for it).
    void SetRank(const char* name, int rank);
    // Every rank r becomes 2r + 1 and the name gets 2 * position: it goes
    // directly before the title ranked `position` and after every lower
    // rank. When a rank or the position cannot be doubled within 32 bits, the
    // ranks are first renumbered and the position held to 0 to Count() + 1,
    // which places the title alike.
    void Place(const char* name, int position);
    // The ranks 1 to n in the present order.
    void Renumber();

private:
    struct TRankedName {
        char* name;  // owned; the index's value points at it
        int rank;
    };

    TTitleOrder(const TTitleOrder&) = delete;
    TTitleOrder& operator=(const TTitleOrder&) = delete;

    bool RanksCanDouble(int position) const;
    void DoubleRanks();
    bool Detach(const char* name, TRankedName& entry);
    bool NewEntry(const char* name, TRankedName& entry);
    void Insert(const TRankedName& entry);
    int SlotAfter(int rank, int end) const;
    bool Grow();

    TRankedName* entries_;
    int count_;
    int capacity_;
    TMap index_;  // name -> the entry's own copy of it
};
