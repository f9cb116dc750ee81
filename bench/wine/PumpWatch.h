// How often LbInstaller.dll lets the thread that called DoInstall look at its
// messages, watched through the DLL's import table: each PeekMessageA it
// makes is a pump, its first CreateWindowExA shows the progress window (the
// title count before it is a phase of its own), and each SetWindowTextA is a
// title's report. Between two pumps it counts the registry and file-system
// calls that CallCounter counts, the journal's included.
#pragma once

#include <windows.h>

#include <algorithm>
#include <vector>

#include "bench/wine/CallCounter.h"

// The phases of DoInstall: the title count, then those of the update
// (CallPhase + 1).
const int kPumpPhaseCount = 0;
const int kPumpPhases = kCallPhases + 1;

// "count", then the names of the update's phases.
const char* PumpPhaseName(int phase);

// Watches the module's pumps, its progress window and its reports; false when
// its import table could not be changed. Call once, after InstallCallCounter.
bool InstallPumpWatch(HMODULE module);
// Starts again from nothing, before a run.
void ResetPumpWatch();
// After a run: the last stretch between two pumps and the last title's step
// end here, when they have not ended yet.
void EndPumpWatch();
// The phase the run is in now; may be read from another thread.
int CurrentPumpPhase();

struct PumpStretches {
    long long pumps[kPumpPhases] = {};
    // Every registry and file-system call of each phase.
    long long calls[kPumpPhases] = {};
    // The most calls between two pumps: a stretch counts in each phase it
    // reaches, with the calls it had made by then.
    long long mostCalls[kPumpPhases] = {};
    // The longest time between two pumps as the DLL's thread saw it (the
    // first stretch from the reset, the last to the end of the watch): its
    // seconds, its calls and the phase it ended in.
    double longestStretchSeconds = 0;
    long long longestStretchCalls = 0;
    int longestStretchPhase = kPumpPhaseCount;
    // Every stretch between two pumps longer than kNotedStretchSeconds, in
    // performance counter ticks: the DLL's own part in a long wait.
    struct Stretch {
        LONGLONG start;
        LONGLONG end;
        // The longest time from one call to the next (or to the pump), and
        // the function called at its start: a call that took long, or the
        // DLL's own work after it.
        double slowestCallSeconds;
        const char* slowestCall;
    };
    std::vector<Stretch> longStretches;
    // Each title's step, from its report to the next (the last one to the
    // end of the titles phase): its calls, and its time in seconds.
    std::vector<long long> titleCalls;
    std::vector<double> titleSeconds;
};

// Stretches longer than this are kept in longStretches.
const double kNotedStretchSeconds = 0.002;

// What the watch saw since the last reset.
PumpStretches PumpWatchResult();

// The longest of the noted stretches within the ticks from `start` to `end`
// (the part within them only); none gives a stretch of no length.
PumpStretches::Stretch LongestStretchWithin(const PumpStretches& stretches, LONGLONG start,
                                            LONGLONG end);

// The median of the values (the lower middle one of an even count); 0 for none.
template <class T>
T MedianOf(std::vector<T> values) {
    if (values.empty())
        return T();
    const auto middle = values.begin() + static_cast<long>((values.size() - 1) / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}
