// The last step of the content update: retiring what the earlier version of
// the library left behind and rescuing the user's files into the new library.
#pragma once

#include <cstdio>

class TCatalogueKeys;
class TTitlesLeft;
class TUpdateJournal;
struct TUpdateContext;

// log: the update's open log; context: the run's folders, the earlier
// version's console folder and the new library folder among them, and
// whether they are one folder (an overlay install). `journal`: what the
// update carried over, by this run and earlier ones, and the retirement rule
// that decides what of the earlier version may go (core/Retirement.h).
// `readKeys`: the keys of the catalogue the update pass of this run read by
// name.
//
// Retires the earlier catalogue title by title (RetireEarlierCatalogue): the
// keys of the titles carried over, then each category key left empty, and
// the product key "Software\Tessarine\LudoBox" once nothing is left below it.
// What stays of the catalogue goes into `left`, and nothing of it is
// touched: the old folder of every title that stays is neither deleted nor
// moved. Deletes the obsolete files of the console folder, moves the user's
// remaining files into the library folder unless the install is an overlay
// (nothing below the earlier media folder while titles stay), and records the
// library folder as the console folder last, only once nothing of the
// catalogue is left, so that a later run finds the rest (and a run stopped
// half-way finds the console folder again). True then.
// A console folder that is no full path ending in a backslash, or names a
// device, has no files to retire or rescue: only the registry steps are done
// then. A fault the rescue cannot get past stops the run (the journal's
// RunStop); the console record is then left as it is, for the next run to do
// the step again.
bool RescueUserFiles(std::FILE* log, const TUpdateContext& context, TUpdateJournal& journal,
                     const TCatalogueKeys& readKeys, TTitlesLeft& left);
