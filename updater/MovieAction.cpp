#include "updater/MovieAction.h"

#include "core/ProductRecords.h"
#include "core/Vocabulary.h"
#include "updater/MovieActionReaders.h"

void TMovieAction::Walk(LbProgressCallback callback, FILE* log) {
    const TRegKey categories =
        OpenLudoBoxKey().OpenSubKey(Word(Vocab::content)).OpenSubKey(Word(Vocab::categories));
    catalogueFound_ = !categories.IsClosed();
    walkComplete_ = true;
    TSubKeyCursor cursor(categories);
    TString name;
    while (!Stopped() && cursor.NextName(name))
        WalkCategory(categories, name, callback, log);
    // WalkTitles clears the same flag, so one title cursor that did not complete leaves the whole
    // walk incomplete.
    walkComplete_ = walkComplete_ && cursor.Complete() && !Stopped();
}

void TMovieAction::WalkCategory(const TRegKey& categories, const TString& name,
                                LbProgressCallback callback, FILE* log) {
    categoryKeyName = name;
    categoryName = ReadSubKeyValue(categories, name);
    moviesKey = OpenKeyBelow(categories, name, Word(Vocab::movies2));
    BeginCategory();
    WalkTitles(callback, log);
    EndCategory();
}

void TMovieAction::WalkTitles(LbProgressCallback callback, FILE* log) {
    // The categories' cursor has made the player key, and the titles are
    // listed through the movies key's own handle, which the reads use too.
    TSubKeyCursor cursor(moviesKey, TSubKeyCursor::BorrowWalked());
    while (!Stopped() && cursor.NextName(titleKeyName)) {
        titleName = ReadSubKeyValue(moviesKey, titleKeyName);
        Visit(callback, log);
    }
    walkComplete_ = walkComplete_ && cursor.Complete();
}
