// A second thread that asks a window for an answer every 20 ms, as Windows
// asks a window before it shows it as not responding: each probe sends
// WM_NULL with SendMessageTimeoutA and times the round trip, which lasts
// until the window's thread next looks at its messages. The longest round
// trip is the longest time the window's thread went without an answer.
#pragma once

#include <windows.h>

#include <atomic>
#include <vector>

class MessageProber {
public:
    // Starts probing the window, which belongs to the calling thread.
    explicit MessageProber(HWND window);
    ~MessageProber();
    MessageProber(const MessageProber&) = delete;
    MessageProber& operator=(const MessageProber&) = delete;

    // Ends the probing, answering the last probe: call it on the window's
    // thread, once the work it watched has returned.
    void Stop();

    // The longest round trip, in seconds, and the phases (CurrentPumpPhase)
    // at its start and at its answer.
    struct Gap {
        double seconds = 0;
        int startPhase = 0;
        int endPhase = 0;
        LONGLONG sent = 0;  // performance counter ticks
        LONGLONG answered = 0;
    };
    // Read after Stop.
    Gap Longest() const { return longest_; }
    // Every round trip, in the order sent.
    const std::vector<Gap>& RoundTrips() const { return trips_; }
    int Probes() const { return probes_; }

private:
    static DWORD WINAPI Probe(void* prober);
    void ProbeUntilStopped();

    HWND window_;
    HANDLE thread_;
    std::atomic<bool> stop_;
    Gap longest_;
    std::vector<Gap> trips_;
    int probes_;
};
