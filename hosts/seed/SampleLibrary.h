// The demo's sample library of the earlier version: what a user of that
// version had in its catalogue and its console folder.
#pragma once

#include "tests/wine/support/EarlierLibrary.h"

// The console folder the sample lives in.
extern const char kSampleConsoleFolder[];

EarlierLibrary SampleLibrary();
