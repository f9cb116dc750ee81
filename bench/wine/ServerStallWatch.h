// A thread that asks the Wine server a small question every millisecond and
// notes each answer that took long: the times the server answered no one. The
// server saves the whole registry to its file every 30 seconds on its one
// thread, and while it writes, every registry call and most file-system
// calls of every thread wait: with a catalogue of thousands of titles that
// takes tens of milliseconds. That pause is the test host's, whatever the DLL
// does between its pumps: the benchmark tells the setup window's waits that
// fell in one apart from the DLL's own.
#pragma once

#include <windows.h>

#include <atomic>
#include <vector>

class ServerStallWatch {
public:
    ServerStallWatch();
    ~ServerStallWatch();
    ServerStallWatch(const ServerStallWatch&) = delete;
    ServerStallWatch& operator=(const ServerStallWatch&) = delete;

    void Stop();
    // Read after Stop: the ticks of the stalls that lie within [start, end].
    LONGLONG StalledWithin(LONGLONG start, LONGLONG end) const;

private:
    static DWORD WINAPI Watch(void* watch);
    void WatchUntilStopped();

    struct Stall {
        LONGLONG start = 0;  // performance counter ticks
        LONGLONG end = 0;
    };

    HANDLE thread_;
    std::atomic<bool> stop_;
    std::vector<Stall> stalls_;
};
