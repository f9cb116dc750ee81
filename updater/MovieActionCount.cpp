/*
 * Adds one per visited title; a second walk adds on.
 */
#include "updater/MovieActionCount.h"

void TCountMovieAction::Visit(LbProgressCallback, FILE*) {
    ++count;
}
