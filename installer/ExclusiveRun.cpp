/*
 * One module-wide flag decides which object holds the run.
 */
#include "installer/ExclusiveRun.h"

namespace {

bool g_running = false;

}  // namespace

TExclusiveRun::TExclusiveRun() : holds_(!g_running) {
    g_running = true;
}

TExclusiveRun::~TExclusiveRun() {
    // An object refused the run must not free the outer one's.
    if (holds_)
        g_running = false;
}
