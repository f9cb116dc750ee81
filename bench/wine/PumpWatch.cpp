/*
 * Times and counts what a module does between its looks at the message queue, through wrappers in
 * its import table that note the call and then pass it on to the real function. CallCounter
 * reports system calls to OnSystemCall, which adds them to the running stretch and title step; a
 * pump closes the stretch, and a new window text closes the step. All this gathers in g_watch
 * without a lock, and only the phase is also kept as an atomic. A run goes ResetPumpWatch, the
 * module's work, EndPumpWatch, then PumpWatchResult.
 */
#include "bench/wine/PumpWatch.h"

#include <atomic>
#include <cstring>

#include "bench/wine/ImportTable.h"
#include "bench/wine/Seconds.h"

namespace {

typedef BOOL(WINAPI* PeekMessageFunction)(LPMSG, HWND, UINT, UINT, UINT);
typedef HWND(WINAPI* CreateWindowFunction)(DWORD, LPCSTR, LPCSTR, DWORD, int, int, int, int, HWND,
                                           HMENU, HINSTANCE, LPVOID);
typedef BOOL(WINAPI* SetWindowTextFunction)(HWND, LPCSTR);

PeekMessageFunction g_peekMessage = nullptr;
CreateWindowFunction g_createWindow = nullptr;
SetWindowTextFunction g_setWindowText = nullptr;

struct Watch {
    bool windowShown = false;
    long long callsSincePump = 0;
    LARGE_INTEGER lastPump = {};
    bool inTitleStep = false;
    long long titleStepCalls = 0;
    LARGE_INTEGER titleStepStart = {};
    // The last call of the stretch, when it was made, and the longest time
    // from one call of the stretch to the next.
    const char* lastCall = nullptr;
    LARGE_INTEGER lastCallStart = {};
    double slowestCallSeconds = 0;
    const char* slowestCall = nullptr;
    PumpStretches seen;
};

Watch g_watch;
// A copy of the phase PhaseNow last worked out, so that another thread can ask for it without
// touching g_watch.
std::atomic<int> g_phase{kPumpPhaseCount};

// Until the window is shown the answer is kPumpPhaseCount, whatever CurrentCallPhase says; after
// that the update's phases follow, moved up by one.
int PhaseNow() {
    const int phase = g_watch.windowShown ? CurrentCallPhase() + 1 : kPumpPhaseCount;
    g_phase = phase;
    return phase;
}

// The flag lets the next report, the first call outside the titles phase and the end of the watch
// all call this, yet each step is recorded once.
void EndTitleStep() {
    if (!g_watch.inTitleStep)
        return;
    g_watch.seen.titleCalls.push_back(g_watch.titleStepCalls);
    g_watch.seen.titleSeconds.push_back(SecondsSince(g_watch.titleStepStart));
    g_watch.inTitleStep = false;
}

// The time since the stretch's last call ends that call's share.
void EndLastCall(LARGE_INTEGER now) {
    if (g_watch.lastCall == nullptr)
        return;
    const double seconds = SecondsBetween(g_watch.lastCallStart, now);
    if (seconds > g_watch.slowestCallSeconds) {
        g_watch.slowestCallSeconds = seconds;
        g_watch.slowestCall = g_watch.lastCall;
    }
}

void OnSystemCall(const char* name) {
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    // Must come before lastCall is replaced, since it charges the time up to now to the previous
    // call.
    EndLastCall(now);
    g_watch.lastCall = name;
    g_watch.lastCallStart = now;
    const int phase = PhaseNow();
    // Closes the step before the count below, so a call of a later phase is not added to the last
    // title.
    if (phase != kPhaseTitles + 1)
        EndTitleStep();
    if (g_watch.inTitleStep)
        ++g_watch.titleStepCalls;
    ++g_watch.seen.calls[phase];
    ++g_watch.callsSincePump;
    // callsSincePump runs on across a change of phase: 3 calls in one phase and 2 in the next,
    // with no pump between, offer 3 to the first maximum and 5 to the second.
    g_watch.seen.mostCalls[phase] = std::max(g_watch.seen.mostCalls[phase], g_watch.callsSincePump);
}

// The stretch since the last pump ends.
void EndStretch(int phase) {
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    const double seconds = SecondsBetween(g_watch.lastPump, now);
    // The last call's share has to be settled before the slowest call is stored with the stretch
    // and then cleared.
    EndLastCall(now);
    if (seconds > kNotedStretchSeconds) {
        g_watch.seen.longStretches.push_back({g_watch.lastPump.QuadPart, now.QuadPart,
                                              g_watch.slowestCallSeconds, g_watch.slowestCall});
    }
    g_watch.lastCall = nullptr;
    g_watch.slowestCallSeconds = 0;
    g_watch.slowestCall = nullptr;
    if (seconds > g_watch.seen.longestStretchSeconds) {
        g_watch.seen.longestStretchSeconds = seconds;
        g_watch.seen.longestStretchCalls = g_watch.callsSincePump;
        g_watch.seen.longestStretchPhase = phase;
    }
    g_watch.callsSincePump = 0;
    g_watch.lastPump = now;
}

BOOL WINAPI WatchedPeekMessage(LPMSG message, HWND window, UINT first, UINT last, UINT remove) {
    const int phase = PhaseNow();
    ++g_watch.seen.pumps[phase];
    // The stretch ends before the real PeekMessageA runs, so the time spent inside that call falls
    // in the next stretch.
    EndStretch(phase);
    return g_peekMessage(message, window, first, last, remove);
}

HWND WINAPI WatchedCreateWindow(DWORD exStyle, LPCSTR className, LPCSTR text, DWORD style, int x,
                                int y, int width, int height, HWND parent, HMENU menu,
                                HINSTANCE instance, LPVOID parameter) {
    // The first window the module makes is the progress window.
    g_watch.windowShown = true;
    PhaseNow();
    return g_createWindow(exStyle, className, text, style, x, y, width, height, parent, menu,
                          instance, parameter);
}

BOOL WINAPI WatchedSetWindowText(HWND window, LPCSTR text) {
    EndTitleStep();
    g_watch.inTitleStep = true;
    g_watch.titleStepCalls = 0;
    QueryPerformanceCounter(&g_watch.titleStepStart);
    return g_setWindowText(window, text);
}

struct WatchedImport {
    const char* name;
    void* replacement;
    void** original;
};

}  // namespace

const char* PumpPhaseName(int phase) {
    return phase == kPumpPhaseCount ? "count" : PhaseName(phase - 1);
}

bool InstallPumpWatch(HMODULE module) {
    const WatchedImport watched[] = {
        {"PeekMessageA", reinterpret_cast<void*>(&WatchedPeekMessage),
         reinterpret_cast<void**>(&g_peekMessage)},
        {"CreateWindowExA", reinterpret_cast<void*>(&WatchedCreateWindow),
         reinterpret_cast<void**>(&g_createWindow)},
        {"SetWindowTextA", reinterpret_cast<void*>(&WatchedSetWindowText),
         reinterpret_cast<void**>(&g_setWindowText)},
    };
    const bool visited = VisitImportsByName(module, [&watched](const char* name, void** entry) {
        for (const WatchedImport& import : watched) {
            if (std::strcmp(import.name, name) == 0)
                return RepointImport(entry, import.replacement, import.original);
        }
        return true;
    });
    // A visit can succeed without meeting all three names; an original still null shows that one
    // was not replaced.
    if (!visited || g_peekMessage == nullptr || g_createWindow == nullptr ||
        g_setWindowText == nullptr)
        return false;
    ObserveSystemCalls(OnSystemCall);
    ResetPumpWatch();
    return true;
}

void ResetPumpWatch() {
    // This drops the earlier results too, so they must be fetched first. The fresh lastPump is
    // zero until the counter is read below; otherwise the first stretch would seem to start at
    // tick 0.
    g_watch = Watch();
    g_phase = kPumpPhaseCount;
    QueryPerformanceCounter(&g_watch.lastPump);
}

void EndPumpWatch() {
    EndTitleStep();
    EndStretch(PhaseNow());
}

int CurrentPumpPhase() {
    return g_phase;
}

PumpStretches PumpWatchResult() {
    return g_watch.seen;
}

PumpStretches::Stretch LongestStretchWithin(const PumpStretches& stretches, LONGLONG start,
                                            LONGLONG end) {
    // Starts from a length of 0, which a stretch must exceed. For 200 to 300, a stretch of 100 to
    // 400 is cut to 200 to 300, while one of 100 to 150 becomes 200 to 150, a negative length, and
    // loses. The slowest call is still that of the whole stretch, even when it fell outside the
    // cut.
    PumpStretches::Stretch longest = {start, start, 0, nullptr};
    for (const PumpStretches::Stretch& stretch : stretches.longStretches) {
        PumpStretches::Stretch within = stretch;
        within.start = std::max(stretch.start, start);
        within.end = std::min(stretch.end, end);
        if (within.end - within.start > longest.end - longest.start)
            longest = within;
    }
    return longest;
}
