/*
 * Runs one DoInstall over a visible window and works out how long that window went without
 * answering. MeasureInstall makes the window, starts the pump watch, the server watch and the
 * prober, times the call, then ends all three before their results are read. TellWaitsApart then
 * takes the server's pauses out of each wait and looks up what this thread was doing during the
 * longest remainder.
 */
#include "bench/wine/InstallBench.h"

#include <windows.h>

#include <commctrl.h>  // after windows.h, whose types it uses

#include "bench/wine/Seconds.h"
#include "bench/wine/ServerStallWatch.h"
#include "hosts/setup/SetupBlock.h"

namespace {

const char kSetupClass[] = "LudoboxBenchSetup";

// The setup program's window: visible, over which the progress window shows.
HWND MakeSetupWindow() {
    INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_PROGRESS_CLASS};
    InitCommonControlsEx(&controls);
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = DefWindowProcA;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.lpszClassName = kSetupClass;
    RegisterClassA(&windowClass);  // fails quietly when registered already
    return CreateWindowExA(0, kSetupClass, "Setup", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 640,
                           480, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
}

void DrainMessages() {
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
}

// Seconds of the performance counter's ticks.
double SecondsOfTicks(LONGLONG ticks) {
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    return static_cast<double>(ticks) / static_cast<double>(frequency.QuadPart);
}

// The longest wait and the longest wait less the server's pauses within it.
void TellWaitsApart(const MessageProber& prober, const ServerStallWatch& server,
                    InstallMeasure& measure) {
    measure.longestGap = prober.Longest();
    measure.longestGapServerSeconds =
        SecondsOfTicks(server.StalledWithin(measure.longestGap.sent, measure.longestGap.answered));
    // The wait that is longest once the pauses come off can be a different one from longestGap: a
    // trip of 0.30 s with 0.25 s stalled counts as 0.05 s and loses to one of 0.12 s with no
    // stall. Its sent and answered ticks stay those of the whole trip.
    for (const MessageProber::Gap& trip : prober.RoundTrips()) {
        MessageProber::Gap own = trip;
        own.seconds = trip.seconds - SecondsOfTicks(server.StalledWithin(trip.sent, trip.answered));
        if (own.seconds > measure.longestOwnGap.seconds)
            measure.longestOwnGap = own;
    }
    // Needs measure.stretches, which the caller fills in beforehand.
    const PumpStretches::Stretch within = LongestStretchWithin(
        measure.stretches, measure.longestOwnGap.sent, measure.longestOwnGap.answered);
    measure.ownGapStretchSeconds = SecondsOfTicks(within.end - within.start);
    measure.ownGapSlowestCallSeconds = within.slowestCallSeconds;
    measure.ownGapSlowestCall = within.slowestCall;
}

}  // namespace

bool MeasureInstall(LbDoInstallFunction doInstall, const std::string& installFolder,
                    InstallMeasure& measure) {
    HWND setup = MakeSetupWindow();
    if (setup == nullptr)
        return false;
    // Messages left over from making the window are handled here, outside the measured time.
    DrainMessages();
    SetupBlock block(64, 512);
    block.AddVariable("%MAINDIR%", installFolder);
    block.AddVariable("%LBVERSION%", "bench");
    block.SetWindow(setup);
    ResetCallCounts();
    ResetPumpWatch();
    ServerStallWatch server;
    MessageProber prober(setup);
    LARGE_INTEGER start;
    LARGE_INTEGER end;
    QueryPerformanceCounter(&start);
    doInstall(block.Params());
    QueryPerformanceCounter(&end);
    EndPumpWatch();
    // Has to come before the results are read, since the probing thread writes them without a
    // lock, and before the window it probes is destroyed.
    prober.Stop();
    server.Stop();
    measure.seconds = SecondsBetween(start, end);
    measure.stretches = PumpWatchResult();
    TellWaitsApart(prober, server, measure);
    measure.probes = prober.Probes();
    DestroyWindow(setup);
    DrainMessages();
    return true;
}
