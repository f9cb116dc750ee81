// The content update: carries every title of the earlier version of the
// library into the new layout, applies the recorded category positions,
// trims the default categories and hands over to the rescue step, logging
// everything to "UpgradeLog.txt" in the library folder.
#pragma once

#include <cstdio>

#include "updater/MovieAction.h"

class TCatalogueKeys;
class TRetirement;
class TRunStop;
struct TUpdateContext;

// The last step of the update, which retires what the earlier version left
// behind (the installer's rescue of user files). It writes its own lines into
// the open log, and asks `retirement` what may go. `readKeys` holds the keys
// of the catalogue that this run's update pass read by name (none when the
// run resumed past that pass). A fault it cannot get past stops the run
// (`stop`): it then changes nothing more, and the next run does the step
// again.
typedef void (*TRescueStep)(std::FILE* log, const TUpdateContext& context,
                            const TRetirement& retirement, const TCatalogueKeys& readKeys,
                            TRunStop& stop);

// Runs the whole update once. The callback (may be null) hears
// "category: title" before each title of the update pass. Returns at once,
// touching nothing, when no console folder is recorded, no library folder is
// recorded, or the log cannot be made. A run that a fault stopped
// (updater/RunStop.h) ends with the one line that says why, and leaves its
// journal for the next run.
void RunContentUpdate(LbProgressCallback callback, TRescueStep rescue);
