/*
 * Runs an installed callback between system calls, by count or by elapsed time. One global state
 * holds the current settings; each scope keeps the outer ones in itself and puts them back at its
 * end, so scopes must end in the reverse order of their start.
 */
#include "core/PumpPoint.h"

namespace {

struct PumpState {
    TPump pump;
    int interval;
    TClock clock;                // null: no time limit
    unsigned long milliseconds;  // between two pumps, with a clock
    int callsSincePump;
    unsigned long lastPump;  // the clock's time of the last pump
    int roundsRunning;       // pumps running, one inside another's message
};

PumpState g_pumping = {nullptr, 1, nullptr, 0, 0, 0, 0};

void StartCounting() {
    g_pumping.callsSincePump = 0;
    if (g_pumping.clock != nullptr)
        g_pumping.lastPump = g_pumping.clock();
}

void Install(TPump pump, int interval, TClock clock, unsigned long milliseconds) {
    g_pumping.pump = pump;
    g_pumping.interval = interval < 1 ? 1 : interval;
    g_pumping.clock = clock;
    g_pumping.milliseconds = milliseconds;
    // This comes last because it reads the clock just installed; what had been counted under the
    // previous settings is dropped.
    StartCounting();
}

bool TimeIsUp() {
    // Unsigned arithmetic keeps the difference right across the wrap.
    return g_pumping.clock != nullptr &&
           g_pumping.clock() - g_pumping.lastPump >= g_pumping.milliseconds;
}

}  // namespace

TPumpScope::TPumpScope(TPump pump, int interval) : TPumpScope(pump, interval, nullptr, 0) {}

TPumpScope::TPumpScope(TPump pump, int interval, TClock clock, unsigned long milliseconds)
    : outerPump_(g_pumping.pump),
      outerInterval_(g_pumping.interval),
      outerClock_(g_pumping.clock),
      outerMilliseconds_(g_pumping.milliseconds) {
    Install(pump, interval, clock, milliseconds);
}

TPumpScope::~TPumpScope() {
    Install(outerPump_, outerInterval_, outerClock_, outerMilliseconds_);
}

TPumpRound::TPumpRound() {
    ++g_pumping.roundsRunning;
}

TPumpRound::~TPumpRound() {
    --g_pumping.roundsRunning;
    StartCounting();
}

void PassPumpPoint() {
    if (g_pumping.pump == nullptr || g_pumping.roundsRunning > 0)
        return;
    if (g_pumping.callsSincePump >= g_pumping.interval || TimeIsUp()) {
        // The round must end before the count below goes up: its destructor sets the count to 0,
        // and the call about to be made then counts as 1. With an interval of 3, three points only
        // count and the fourth pumps first.
        const TPumpRound round;
        g_pumping.pump();
    }
    ++g_pumping.callsSincePump;
}
