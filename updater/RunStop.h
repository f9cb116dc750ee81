// TRunStop: a fault the update cannot get past (a write that failed, a
// journal that cannot be kept, memory that ran out, a folder that cannot be
// reached) stops the run where it is, as a kill would. Nothing more is
// changed, nothing of the earlier version is retired, the journal stays, and
// the next run finishes the work exactly. The log gets one line saying why.
//
// The reason is kept in a buffer of the object's own: stopping never
// allocates, so it works when memory has run out.
#pragma once

class TRunStop {
public:
    TRunStop() = default;

    // Stops the run. line: the log line that says why, without its line feed,
    // formatted as printf does (cut to fit). The first stop's line is kept.
    void Stop(const char* format, ...);
    // The common case: "The update ran out of memory: <what>."
    void OutOfMemory(const char* what);

    bool Stopped() const { return stopped_; }
    // The log line of the first stop; empty while the run goes on.
    const char* Line() const { return line_; }

private:
    TRunStop(const TRunStop&) = delete;
    TRunStop& operator=(const TRunStop&) = delete;

    static const int kLineSize = 512;
    bool stopped_ = false;
    char line_[kLineSize] = {};
};
