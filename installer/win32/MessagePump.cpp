#include "installer/win32/MessagePump.h"

#include <windows.h>

namespace {

// A WM_QUIT taken during a pumped run, to be posted again when it ends.
struct HeldQuit {
    bool held;
    int exitCode;
};

HeldQuit g_heldQuit = {false, 0};
int g_pumpedRuns = 0;

void HoldQuit(int exitCode) {
    if (g_pumpedRuns == 0) {
        PostQuitMessage(exitCode);
        return;
    }
    // As with PostQuitMessage, the last exit code is the one that counts.
    g_heldQuit.held = true;
    g_heldQuit.exitCode = exitCode;
}

void PostHeldQuit() {
    if (!g_heldQuit.held)
        return;
    g_heldQuit.held = false;
    PostQuitMessage(g_heldQuit.exitCode);
}

// The system's tick count, with the calling convention of a TClock.
unsigned long TickCount() {
    return GetTickCount();
}

}  // namespace

void PumpOneMessage() {
    const TPumpRound round;
    MSG message;
    if (!PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE))
        return;
    if (message.message == WM_QUIT) {
        HoldQuit(static_cast<int>(message.wParam));
        return;
    }
    TranslateMessage(&message);
    DispatchMessageA(&message);
}

TPumpedRun::TPumpedRun()
    : pumping_(PumpOneMessage, kCallsBetweenPumps, TickCount, kMillisecondsBetweenPumps) {
    ++g_pumpedRuns;
}

TPumpedRun::~TPumpedRun() {
    --g_pumpedRuns;
    if (g_pumpedRuns == 0)
        PostHeldQuit();
}
