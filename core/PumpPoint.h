// Pump points: the places where a long run lets the thread that called it
// look at its messages. The file-system and registry layer passes one before
// each call it makes to the system. While a pump is installed (TPumpScope),
// it runs once every `interval` calls, so that no stretch between two pumps
// holds more calls than that, and, when the scope has a clock, also at the
// first point passed once that many milliseconds have gone by since the last
// pump: on a busy machine a few calls can take long. Every pump, installed or
// not, runs as a TPumpRound, whose end starts the count and the time again.
// Without a pump, passing a point only counts.
#pragma once

// Takes at most one pending message of the calling thread; never waits.
typedef void (*TPump)();
// Milliseconds from any start, wrapping around (the system's tick count).
typedef unsigned long (*TClock)();

class TPumpScope {
public:
    // Installs the pump for the scope's length; an interval below 1 is 1.
    // The pump that was installed before comes back at the scope's end.
    TPumpScope(TPump pump, int interval);
    // The same, the pump also running once `milliseconds` have gone by.
    TPumpScope(TPump pump, int interval, TClock clock, unsigned long milliseconds);
    ~TPumpScope();
    TPumpScope(const TPumpScope&) = delete;
    TPumpScope& operator=(const TPumpScope&) = delete;

private:
    TPump outerPump_;
    int outerInterval_;
    TClock outerClock_;
    unsigned long outerMilliseconds_;
};

// While it lives, a pump is running: the calls made by the messages it
// dispatches neither count nor pump again, and at its end the calls and the
// time are counted from none again.
class TPumpRound {
public:
    TPumpRound();
    ~TPumpRound();
    TPumpRound(const TPumpRound&) = delete;
    TPumpRound& operator=(const TPumpRound&) = delete;
};

// One call to the system is about to be made: the installed pump runs first
// when `interval` calls have been made since the last pump, or its time is up.
void PassPumpPoint();
