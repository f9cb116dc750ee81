/*
 * A thread sends the window one message at a time and records how long each answer took, with the
 * pump phase at both ends. The results are plain members written by that thread, so they are read
 * only after Stop has seen it end.
 */
#include "bench/wine/MessageProber.h"

#include "bench/wine/PumpWatch.h"
#include "bench/wine/Seconds.h"

namespace {

const DWORD kProbeIntervalMs = 20;
// Longer than any run: a probe only ends with its answer.
const UINT kProbeTimeoutMs = 10 * 60 * 1000;

}  // namespace

MessageProber::MessageProber(HWND window)
    : window_(window), thread_(nullptr), stop_(false), probes_(0) {
    // Started in the body, once the members the thread uses have been initialised.
    thread_ = CreateThread(nullptr, 0, Probe, this, 0, nullptr);
}

MessageProber::~MessageProber() {
    Stop();
}

DWORD WINAPI MessageProber::Probe(void* prober) {
    static_cast<MessageProber*>(prober)->ProbeUntilStopped();
    return 0;
}

void MessageProber::ProbeUntilStopped() {
    while (!stop_) {
        const int startPhase = CurrentPumpPhase();
        LARGE_INTEGER sent;
        QueryPerformanceCounter(&sent);
        DWORD_PTR result = 0;
        SendMessageTimeoutA(window_, WM_NULL, 0, 0, SMTO_NORMAL, kProbeTimeoutMs, &result);
        LARGE_INTEGER answered;
        QueryPerformanceCounter(&answered);
        const Gap trip{SecondsBetween(sent, answered), startPhase, CurrentPumpPhase(),
                       sent.QuadPart, answered.QuadPart};
        if (trip.seconds > longest_.seconds)
            longest_ = trip;
        trips_.push_back(trip);
        ++probes_;
        // The pause runs from the answer, so a trip of 300 ms puts the next probe about 320 ms
        // after this one was sent.
        Sleep(kProbeIntervalMs);
    }
}

void MessageProber::Stop() {
    if (thread_ == nullptr)
        return;
    stop_ = true;
    // The last probe waits for this thread: its messages flow until the
    // prober has ended.
    while (MsgWaitForMultipleObjects(1, &thread_, FALSE, INFINITE, QS_ALLINPUT) ==
           WAIT_OBJECT_0 + 1) {
        MSG message;
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
    }
    CloseHandle(thread_);
    // Makes a second Stop, such as the destructor's, return at once.
    thread_ = nullptr;
}
