// TTitlesLeft: at the end of a run of the content update, the titles that stay
// in the earlier catalogue, for the caller to tell the user: each by its
// category's and its own display name, and why it stayed where that is known.
// A run fills it when it ends, stopped or not; a run that carried everything
// over leaves it empty.
#pragma once

#include "core/PtrGroup.h"
#include "core/String.h"

enum class TLeftReason {
    Failed,      // its migration failed at `path`, for `cause`
    NotReached,  // the run stopped before it, or it came after the walk passed
    Unreadable,  // its keys could not be read (a name too long, or no memory)
    EntryKept,   // carried over, but the registry kept its catalogue entry (`path`)
};

struct TTitleLeft {
    explicit TTitleLeft(const char*) {}  // as TPtrGroup makes its items
    TString categoryName;                // display names; empty where they could not be read
    TString titleName;
    TLeftReason reason = TLeftReason::NotReached;
    TString path;   // the file, folder or key it stayed for; may be empty
    TString cause;  // in words; may be empty
};

class TTitlesLeft {
public:
    TTitlesLeft() = default;

    // Forgets what an earlier run left in it.
    void Clear();
    void Add(const TString& categoryName, const TString& titleName, TLeftReason reason,
             const TString& path = TString(), const TString& cause = TString());
    // Something stays that could not be listed: the list is then short of it.
    void NoteIncomplete() { incomplete_ = true; }

    int Count() const { return titles_.Count(); }
    const TTitleLeft* At(int index) const { return titles_.At(index); }
    // Whether every title that stays is in the list.
    bool IsComplete() const { return !incomplete_; }
    // Whether anything stays in the earlier catalogue.
    bool Empty() const { return titles_.Count() == 0 && !incomplete_; }

    // The words for a reason, as the log writes them.
    static const char* ReasonText(TLeftReason reason);

private:
    TTitlesLeft(const TTitlesLeft&) = delete;
    TTitlesLeft& operator=(const TTitlesLeft&) = delete;

    TPtrGroup<TTitleLeft> titles_;
    bool incomplete_ = false;
};
