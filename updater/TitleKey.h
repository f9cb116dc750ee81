// A title of the earlier catalogue, known by its keys: the update journal,
// the rescue and the list of titles left name it so, never by its place in
// a walk, which changes when the catalogue does.
#pragma once

#include "core/String.h"

// The category key's name and the title key's name below its "movies" key.
struct TTitleKey {
    TString category;
    TString title;
};
