#include "updater/TitlesLeft.h"

void TTitlesLeft::Clear() {
    titles_.Clear();
    incomplete_ = false;
}

void TTitlesLeft::Add(const TString& categoryName, const TString& titleName, TLeftReason reason,
                      const TString& path, const TString& cause) {
    const int count = titles_.Count();
    titles_.Add("");
    TTitleLeft* title = titles_.At(count);
    if (title == nullptr) {
        incomplete_ = true;
        return;
    }
    title->categoryName = categoryName;
    title->titleName = titleName;
    title->reason = reason;
    title->path = path;
    title->cause = cause;
}

const char* TTitlesLeft::ReasonText(TLeftReason reason) {
    switch (reason) {
        case TLeftReason::Failed:
            return "could not be carried over";
        case TLeftReason::NotReached:
            return "not reached";
        case TLeftReason::Unreadable:
            return "could not be read";
        case TLeftReason::EntryKept:
            return "carried over, but its catalogue entry could not be deleted";
    }
    return "";
}
