// The content update: carries every title of the earlier version of the
// library into the new layout, applies the recorded category positions,
// trims the default categories and hands over to the rescue step, logging
// everything to "UpgradeLog.txt" in the library folder.
#pragma once

#include <cstdio>

#include "updater/MovieAction.h"

class TCatalogueKeys;
class TTitlesLeft;
class TUpdateJournal;
struct TUpdateContext;

// The last step of the update, which retires what the earlier version left
// behind (the installer's rescue of user files). It writes its own lines into
// the open log, asks the journal's retirement rule what may go, and deletes
// the catalogue keys of the titles the journal holds as carried over.
// `readKeys` holds the keys of the catalogue that this run's update pass read
// by name (none when the run resumed past that pass). What stays of the
// catalogue goes into `left`. True when nothing of the earlier catalogue is
// left and the console record names the library. A fault it cannot get past
// stops the run (the journal's RunStop): it then changes nothing more, and
// the next run does the step again.
typedef bool (*TRescueStep)(std::FILE* log, const TUpdateContext& context, TUpdateJournal& journal,
                            const TCatalogueKeys& readKeys, TTitlesLeft& left);

// Runs the whole update once. The callback (may be null) hears
// "category: title" before each title of the update pass. Returns at once,
// touching nothing, when no console folder is recorded, no library folder is
// recorded, or the log cannot be made. A run that a fault stopped
// (updater/RunStop.h) ends with the one line that says why, and leaves its
// journal for the next run; so does a run that leaves titles in the earlier
// catalogue, for the next run to take them up. `left`, when given, receives
// the titles that stay in the earlier catalogue when the run ends, with why
// (updater/TitlesLeft.h); it is empty when everything was carried over.
void RunContentUpdate(LbProgressCallback callback, TRescueStep rescue, TTitlesLeft* left = nullptr);
