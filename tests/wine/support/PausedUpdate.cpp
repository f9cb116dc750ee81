/*
 * Starts a child program and steers it through two named events: the first tells that the child
 * has paused, and the second is set here to let it go on. The constructor starts the child and
 * waits; Finish or Kill then ends it, and the destructor kills one still running. A null
 * process_.hProcess marks that there is no child, and Close restores that state.
 */
#include "tests/wine/support/PausedUpdate.h"

#include <string>

#include "tests/wine/support/ChildProcess.h"
#include "tests/wine/support/RegistrySandbox.h"

namespace {

// A start under the 32-bit lane's emulation takes about a minute.
const DWORD kLongestStart = 300000;
const DWORD kLongestRun = 300000;
const UINT kKilledExitCode = 137;

// The process id and the counter keep names apart between test processes and between objects of
// one process.
std::string EventName(const char* what) {
    static unsigned count = 0;
    return "LbTestPausedUpdate-" + std::string(what) + "-" + std::to_string(GetCurrentProcessId()) +
           "-" + std::to_string(++count);
}

}  // namespace

PausedUpdate::PausedUpdate(int pauseAt)
    : process_(), pausedEvent_(nullptr), goEvent_(nullptr), paused_(false) {
    const std::string pausedName = EventName("paused");
    const std::string goName = EventName("go");
    // Both events are manual-reset and start unset, so a signal stays set after a wait has seen
    // it.
    pausedEvent_ = CreateEventA(nullptr, TRUE, FALSE, pausedName.c_str());
    goEvent_ = CreateEventA(nullptr, TRUE, FALSE, goName.c_str());
    if (pausedEvent_ == nullptr || goEvent_ == nullptr) {
        problem_ = "the events cannot be made";
        return;
    }
    const std::string commandLine = "\"" + ProgramBesideThisOne("paused_update_child.exe") + "\" " +
                                    RegistrySandbox::KeyPath() + " " + std::to_string(pauseAt) +
                                    " " + pausedName + " " + goName;
    if (!StartChild(commandLine, process_)) {
        problem_ = "the child did not start";
        return;
    }
    // With both signalled the lower index is reported, so a pause wins over an exit.
    const HANDLE either[] = {pausedEvent_, process_.hProcess};
    const DWORD woken = WaitForMultipleObjects(2, either, FALSE, kLongestStart);
    paused_ = woken == WAIT_OBJECT_0;
    if (woken == WAIT_OBJECT_0 + 1) {
        DWORD code = 0;
        GetExitCodeProcess(process_.hProcess, &code);
        problem_ = "the child ended before its pause, exit code " + std::to_string(code);
    } else if (!paused_) {
        problem_ = "the child did not pause in time";
    }
}

PausedUpdate::~PausedUpdate() {
    Kill();
    if (pausedEvent_ != nullptr)
        CloseHandle(pausedEvent_);
    if (goEvent_ != nullptr)
        CloseHandle(goEvent_);
}

bool PausedUpdate::Finish() {
    if (process_.hProcess == nullptr)
        return false;
    SetEvent(goEvent_);
    paused_ = false;
    DWORD code = 0;
    const bool ended = WaitForSingleObject(process_.hProcess, kLongestRun) == WAIT_OBJECT_0 &&
                       GetExitCodeProcess(process_.hProcess, &code);
    if (!ended)
        problem_ = "the child did not end in time";
    else if (code != 0)
        problem_ = "the child ended with exit code " + std::to_string(code);
    // Kill also clears process_, which makes the Close below do nothing.
    if (!ended)
        Kill();
    Close();
    return ended && code == 0;
}

bool PausedUpdate::Kill() {
    if (process_.hProcess == nullptr)
        return true;
    // TerminateProcess can return before the process is gone, so the wait is needed before its
    // files and locks can be taken as released.
    TerminateProcess(process_.hProcess, kKilledExitCode);
    const bool ended = WaitForSingleObject(process_.hProcess, kLongestRun) == WAIT_OBJECT_0;
    paused_ = false;
    Close();
    return ended;
}

void PausedUpdate::Close() {
    if (process_.hProcess == nullptr)
        return;
    CloseHandle(process_.hThread);
    CloseHandle(process_.hProcess);
    process_ = PROCESS_INFORMATION();
}
