// DoInstall of the DLL as a setup program calls it, over the library the
// benchmark has seeded: a setup window on this thread, which a second thread
// probes all the while (MessageProber.h), and the DLL's pumps, calls and
// reports watched (PumpWatch.h).
#pragma once

#include <string>

#include "bench/wine/MessageProber.h"
#include "bench/wine/PumpWatch.h"
#include "ludobox/LbInstaller.h"

struct InstallMeasure {
    double seconds = 0;  // DoInstall's time
    PumpStretches stretches;
    MessageProber::Gap longestGap;
    double longestGapServerSeconds = 0;  // of it, the Wine server's pauses (ServerStallWatch.h)
    // The longest wait less the server's pauses within it: the DLL's own.
    MessageProber::Gap longestOwnGap;
    // Within that wait, the longest time the DLL's thread went between two
    // pumps: the rest of the wait was not the DLL's.
    double ownGapStretchSeconds = 0;
    // In that stretch, the longest time from one call to the next, and the
    // function called at its start.
    double ownGapSlowestCallSeconds = 0;
    const char* ownGapSlowestCall = nullptr;
    int probes = 0;
};

// Runs DoInstall with the install folder and measures it; false when the
// setup window cannot be made.
bool MeasureInstall(LbDoInstallFunction doInstall, const std::string& installFolder,
                    InstallMeasure& measure);
