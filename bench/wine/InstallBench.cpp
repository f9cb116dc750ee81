/*
 * Runs one DoInstall behind a real window on the calling thread and gathers what two observers
 * saw: the pump watch, which follows the DLL's own calls, and the prober's second thread. Both are
 * set going before the clock starts, and both are ended before their results are read.
 */
#include "bench/wine/InstallBench.h"

#include <windows.h>

#include <commctrl.h>  // after windows.h, whose types it uses

#include "bench/wine/Seconds.h"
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

// Empties the queue and returns at once when nothing is left; it never waits for a message.
void DrainMessages() {
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
}

}  // namespace

bool MeasureInstall(LbDoInstallFunction doInstall, const std::string& installFolder,
                    InstallMeasure& measure) {
    HWND setup = MakeSetupWindow();
    if (setup == nullptr)
        return false;
    DrainMessages();
    SetupBlock block(64, 512);
    block.AddVariable("%MAINDIR%", installFolder);
    block.AddVariable("%LBVERSION%", "bench");
    block.SetWindow(setup);
    ResetCallCounts();
    ResetPumpWatch();
    MessageProber prober(setup);
    LARGE_INTEGER start;
    LARGE_INTEGER end;
    QueryPerformanceCounter(&start);
    doInstall(block.Params());
    QueryPerformanceCounter(&end);
    // Closed before prober.Stop(), whose wait for its thread would otherwise lengthen the last
    // stretch.
    EndPumpWatch();
    prober.Stop();
    measure.seconds = SecondsBetween(start, end);
    measure.stretches = PumpWatchResult();
    measure.longestGap = prober.Longest();
    measure.probes = prober.Probes();
    DestroyWindow(setup);
    // Takes out what the destroyed window left in this thread's queue, so that a following run
    // does not meet it.
    DrainMessages();
    return true;
}
