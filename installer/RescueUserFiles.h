// The last step of the content update: retiring what the earlier version of
// the library left behind and rescuing the user's files into the new library.
#pragma once

#include <cstdio>

class TCatalogueKeys;
class TRetirement;
class TRunStop;
struct TUpdateContext;

// log: the update's open log; context: the run's folders, the earlier
// version's console folder and the new library folder among them, and
// whether they are one folder (an overlay install). `retirement` decides
// what of the earlier version may go (core/Retirement.h). `readKeys`: the
// keys of the catalogue the update pass of this run read by name.
//
// Deletes the product key "Software\Tessarine\LudoBox" with the content
// registry (the keys read by name first, each with one call), deletes the
// obsolete files of the console folder, moves the user's remaining files
// into the library folder unless the install is an overlay, and records the
// library folder as the console folder last, so that a run stopped half-way
// finds the console folder again when run once more.
// A console folder that is no full path ending in a backslash, or names a
// device, has no files to retire or rescue: only the registry steps are done
// then. A fault the rescue cannot get past stops the run (`stop`); the console
// record is then left as it is, for the next run to do the step again.
void RescueUserFiles(std::FILE* log, const TUpdateContext& context, const TRetirement& retirement,
                     const TCatalogueKeys& readKeys, TRunStop& stop);
