#include "core/PumpPoint.h"

namespace {

struct PumpState {
    TPump pump;
    int interval;
    int callsSincePump;
    int roundsRunning;  // pumps running, one inside another's message
};

PumpState g_pumping = {nullptr, 1, 0, 0};

}  // namespace

TPumpScope::TPumpScope(TPump pump, int interval)
    : outerPump_(g_pumping.pump), outerInterval_(g_pumping.interval) {
    g_pumping.pump = pump;
    g_pumping.interval = interval < 1 ? 1 : interval;
    g_pumping.callsSincePump = 0;
}

TPumpScope::~TPumpScope() {
    g_pumping.pump = outerPump_;
    g_pumping.interval = outerInterval_;
    g_pumping.callsSincePump = 0;
}

TPumpRound::TPumpRound() {
    ++g_pumping.roundsRunning;
}

TPumpRound::~TPumpRound() {
    --g_pumping.roundsRunning;
    g_pumping.callsSincePump = 0;
}

void PassPumpPoint() {
    if (g_pumping.pump == nullptr || g_pumping.roundsRunning > 0)
        return;
    if (g_pumping.callsSincePump >= g_pumping.interval) {
        const TPumpRound round;
        g_pumping.pump();
    }
    ++g_pumping.callsSincePump;
}
