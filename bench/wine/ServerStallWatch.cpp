#include "bench/wine/ServerStallWatch.h"

#include <algorithm>

namespace {

const DWORD kAskEveryMs = 1;
// An answer slower than this was held up by the server, not by the load of
// the machine's other work on this thread.
const double kStallSeconds = 0.010;
const std::size_t kMostStalls = 100000;

typedef LONG(WINAPI* QueryInfoKeyFunction)(HKEY, LPSTR, LPDWORD, LPDWORD, LPDWORD, LPDWORD, LPDWORD,
                                           LPDWORD, LPDWORD, LPDWORD, LPDWORD, PFILETIME);

// The registry call, looked up in advapi32 itself: the benchmark's own
// import table counts the calls it makes (CallCounter.h), and this thread's
// questions are not the install's.
QueryInfoKeyFunction UncountedQueryInfoKey() {
    HMODULE advapi = GetModuleHandleA("advapi32.dll");
    return advapi == nullptr ? nullptr
                             : reinterpret_cast<QueryInfoKeyFunction>(reinterpret_cast<void*>(
                                   GetProcAddress(advapi, "RegQueryInfoKeyA")));
}

}  // namespace

ServerStallWatch::ServerStallWatch() : thread_(nullptr), stop_(false) {
    thread_ = CreateThread(nullptr, 0, Watch, this, 0, nullptr);
}

ServerStallWatch::~ServerStallWatch() {
    Stop();
}

DWORD WINAPI ServerStallWatch::Watch(void* watch) {
    static_cast<ServerStallWatch*>(watch)->WatchUntilStopped();
    return 0;
}

void ServerStallWatch::WatchUntilStopped() {
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    const LONGLONG stallTicks = static_cast<LONGLONG>(kStallSeconds * frequency.QuadPart);
    const QueryInfoKeyFunction queryInfoKey = UncountedQueryInfoKey();
    if (queryInfoKey == nullptr)
        return;
    while (!stop_) {
        LARGE_INTEGER asked;
        LARGE_INTEGER answered;
        QueryPerformanceCounter(&asked);
        // A registry question: the Wine server answers every one itself.
        DWORD subKeys = 0;
        queryInfoKey(HKEY_CURRENT_USER, nullptr, nullptr, nullptr, &subKeys, nullptr, nullptr,
                     nullptr, nullptr, nullptr, nullptr, nullptr);
        QueryPerformanceCounter(&answered);
        if (answered.QuadPart - asked.QuadPart > stallTicks && stalls_.size() < kMostStalls)
            stalls_.push_back(Stall{asked.QuadPart, answered.QuadPart});
        Sleep(kAskEveryMs);
    }
}

void ServerStallWatch::Stop() {
    if (thread_ == nullptr)
        return;
    stop_ = true;
    WaitForSingleObject(thread_, INFINITE);
    CloseHandle(thread_);
    thread_ = nullptr;
}

LONGLONG ServerStallWatch::StalledWithin(LONGLONG start, LONGLONG end) const {
    LONGLONG stalled = 0;
    for (const Stall& stall : stalls_) {
        const LONGLONG from = std::max(start, stall.start);
        const LONGLONG to = std::min(end, stall.end);
        if (to > from)
            stalled += to - from;
    }
    return stalled;
}
