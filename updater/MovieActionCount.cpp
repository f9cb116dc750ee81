#include "updater/MovieActionCount.h"

void TCountMovieAction::Visit(TProgressCallback, FILE*) {
    ++count;
}
