// TCountMovieAction: counts the titles of the content registry (the length
// of the install's progress bar). A title filed under two categories counts
// twice.
#pragma once

#include "updater/MovieAction.h"

class TCountMovieAction : public TMovieAction {
public:
    TCountMovieAction() : count(0) {}

    int count;  // titles visited so far; read it after the walk

protected:
    void Visit(LbProgressCallback callback, FILE* log) override;
};
