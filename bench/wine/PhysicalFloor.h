// The physical floor: the least calls that the end state of an update needs,
// counted from the world itself, before and after, and not from any way of
// doing the work. Each item costs one call:
//   registry: each value of the earlier catalogue and of the two folder
//     records read once; each name of a category, title, url table entry or
//     parameter listed once (the walk must learn them); each key of the
//     earlier version's that is gone deleted once; each key that is new or
//     changed written once;
//   file system: each file of the earlier version's that is no longer where
//     it was moved or deleted once; each folder that is gone removed once;
//     each folder that is new made once; each title filed with one rename of
//     its staged folder; each file with bytes no file had before
//     (metadata.txt, order files, the log) opened, written and closed: three
//     calls, and one buffered write; the size of each file a filed title
//     holds read once, for its "vntotalsize"; each category folder listed
//     once for the positions pass, whose order starts from the listing's.
// The journal is not counted: it is the update's own, beside the world.
// The items fall in the phase that does them: the catalogue's reads and the
// titles' files, folders and metadata.txt in the titles phase; the order
// files in the positions pass; what the trim removes of the new library in
// the trim; the rest (the catalogue's deletion, the console record, the
// user's and the obsolete files, the old folders, the log) in the rescue.
#pragma once

#include "bench/wine/CallCounter.h"
#include "tests/wine/support/EndState.h"

struct PhysicalCalls {
    long long registry[kCallPhases] = {};
    long long fileSystem[kCallPhases] = {};
    long long writes[kCallPhases] = {};
};

// `before`: the end state read from the scratch folder and the registry as
// seeded; `after`: as the update left them. `titles`: the titles filed.
PhysicalCalls CountPhysicalFloor(const EndState& before, const EndState& after, int titles);
