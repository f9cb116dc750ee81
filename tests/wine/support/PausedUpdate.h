// PausedUpdate: a content update (UpdateLudobox of the lane's LbInstaller.dll)
// running in a child process over the test's registry sandbox, paused in its
// progress callback before one of its titles: it holds the run's locks, its
// journal and its log open, until the test lets it go on or kills it. The
// child is tests/wine/children/paused_update_child.cpp, next to the test.
#pragma once

#include <windows.h>

#include <string>

class PausedUpdate {
public:
    // Starts the update and waits until it pauses before its pauseAt-th
    // title (from 1).
    explicit PausedUpdate(int pauseAt);
    // A child still running is killed.
    ~PausedUpdate();
    PausedUpdate(const PausedUpdate&) = delete;
    PausedUpdate& operator=(const PausedUpdate&) = delete;

    // The update is paused; otherwise Problem says what happened.
    bool IsPaused() const { return paused_; }
    const std::string& Problem() const { return problem_; }

    // Lets the update go on and waits for its end: true when the child ended
    // by itself with exit code 0, else Problem says how it ended.
    bool Finish();
    // Ends the child where it is, as a kill or a crash would; true once it
    // has ended.
    bool Kill();

private:
    void Close();

    PROCESS_INFORMATION process_;
    HANDLE pausedEvent_;
    HANDLE goEvent_;
    bool paused_;
    std::string problem_;
};
