// The setup program's messages while the install runs on its thread: taken
// one at a time, by the progress window at each report and, during a pumped
// run, every few file-system and registry calls (core/PumpPoint.h), so that
// the setup program's windows never go a whole phase without looking at
// their messages.
#pragma once

#include "core/PumpPoint.h"

// The most file-system and registry calls between two pumps of a pumped run.
// An ordinary title's step makes about three times as many, so that the
// longest stretch without a pump stays shorter than one title's step.
const int kCallsBetweenPumps = 32;
// And the longest time between two pumps, when fewer calls take that long (a
// busy machine): about an ordinary title's step on a quiet one.
const unsigned long kMillisecondsBetweenPumps = 10;

// Handles at most one pending message of any window of this thread, passing
// it through TranslateMessage and DispatchMessageA; never waits. A WM_QUIT is
// not dispatched: during a pumped run it is kept and posted again when the
// run ends, as a modal loop does; outside one it is posted again at once.
void PumpOneMessage();

// For its length, one message is pumped every kCallsBetweenPumps calls, or
// sooner once kMillisecondsBetweenPumps have gone by, and a WM_QUIT that any
// pump took is posted again at its end.
class TPumpedRun {
public:
    TPumpedRun();
    ~TPumpedRun();
    TPumpedRun(const TPumpedRun&) = delete;
    TPumpedRun& operator=(const TPumpedRun&) = delete;

private:
    TPumpScope pumping_;
};
