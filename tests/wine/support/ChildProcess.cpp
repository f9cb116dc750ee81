/*
 * Finds programs in the running program's own folder and starts command lines with CreateProcessA,
 * waiting 200 ms after each failed attempt.
 */
#include "tests/wine/support/ChildProcess.h"

#include <cstdio>

std::string ProgramBesideThisOne(const std::string& fileName) {
    char path[MAX_PATH];
    const DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string folder(path, length);
    // Without a backslash rfind gives npos, npos + 1 is 0, and the folder is empty.
    return folder.substr(0, folder.rfind('\\') + 1) + fileName;
}

// commandLine is a copy because CreateProcessA needs a writable buffer; on success the caller must
// close both handles in process.
bool StartChild(std::string commandLine, PROCESS_INFORMATION& process) {
    const int kStartAttempts = 5;
    for (int attempt = 1; attempt <= kStartAttempts; ++attempt) {
        STARTUPINFOA startup = {};
        startup.cb = sizeof startup;
        if (CreateProcessA(nullptr, &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                           &startup, &process)) {
            return true;
        }
        std::printf("(the child did not start, error %lu: attempt %d of %d)\n",
                    static_cast<unsigned long>(GetLastError()), attempt, kStartAttempts);
        std::fflush(stdout);
        Sleep(200);
    }
    return false;
}
