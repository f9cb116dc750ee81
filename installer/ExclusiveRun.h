// One run of the install or the content update at a time in this module.
// While a run works, the setup program's messages are dispatched on the same
// thread, and a message may lead the setup program to call DoInstall or
// UpdateLudobox again. That call finds the run going and returns at once,
// having done nothing: a second run on the same library would work on the
// catalogue and the folders the first one is changing.
#pragma once

class TExclusiveRun {
public:
    // Takes the module's one run when no other holds it.
    TExclusiveRun();
    // Gives the run back, when it took it.
    ~TExclusiveRun();
    TExclusiveRun(const TExclusiveRun&) = delete;
    TExclusiveRun& operator=(const TExclusiveRun&) = delete;

    // True when this object holds the run: the caller may work.
    bool Holds() const { return holds_; }

private:
    bool holds_;
};
