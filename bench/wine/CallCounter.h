// Counts the registry and file-system calls a loaded DLL makes (and those of
// the benchmark's own floor), by pointing the entries of their import tables
// at counting forwarders. The counts are kept
// per phase of the content update; the phase moves on when the DLL's journal
// writes and flushes the record that ends a phase ("titles-done",
// "positions-done", "rescue"), so the record's own write counts to the phase
// it ends. The journal's own calls are counted apart.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

enum class CallKind { Registry, FileSystem, StreamWrite };
const int kCallKinds = 3;

enum CallPhase { kPhaseTitles, kPhasePositions, kPhaseTrim, kPhaseRescue, kCallPhases };

// The name of a phase as the report prints it.
const char* PhaseName(int phase);
// "reg", "fs", "write".
const char* KindName(CallKind kind);

// Points the watched imports of the module at the counters; false when the
// module's import table could not be read or changed. Call once.
bool InstallCallCounter(HMODULE module);

// Points the watched imports of another module at the same counters, the
// system's writes included: the benchmark itself, whose floor calls the
// system directly. Call once, after InstallCallCounter.
bool CountCallsOfModule(HMODULE module);
// Counts one call of a watched function that the caller looked up at run
// time instead of importing it.
void CountLookedUpCall(const char* name);
// Moves the counts on to the phase, for code that keeps no journal (the floor).
void EnterCallPhase(int phase);
// The phase the counts go to now.
int CurrentCallPhase();
// Has the observer told of each registry or file-system call counted, the
// journal's included, as it is made, with the function's name; null tells no
// one.
void ObserveSystemCalls(void (*observer)(const char* name));

// Empties the counts and starts again in the first phase.
void ResetCallCounts();
// The time from the reset to now spent in each phase; a phase not reached
// has none.
void PhaseSeconds(double seconds[kCallPhases]);

struct CalledFunction {
    std::string name;
    CallKind kind;
    long long calls[kCallPhases];
    unsigned long long ticks[kCallPhases];  // processor ticks spent inside it
    // The calls that served the update's journal (a path naming it, a stream
    // or descriptor open on it, and the system calls made within those),
    // counted here and not above.
    long long journalCalls[kCallPhases];
    unsigned long long journalTicks[kCallPhases];
};

// Every watched function the module imports, with its counts since the last reset.
std::vector<CalledFunction> CallCounts();
// The calls of one kind in one phase since the last reset.
long long CallsOf(CallKind kind, int phase);
