/*
 * Copies a helper program from the folder of the running test to a given path, and polls for a
 * file that a started program writes.
 */
#include "tests/wine/save/SaveAppStandIn.h"

#include <windows.h>

#include <cstdio>

#include "tests/wine/support/FileBytes.h"

namespace {

const char kStandInName[] = "saveapp_standin.exe";
// A process start costs about a second under wine64 and a minute under the
// emulated 32-bit loader.
const DWORD kLongestWaitMilliseconds = 10 * 60 * 1000;

std::string ProgramFolder() {
    char path[MAX_PATH] = {};
    const DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string folder(path, length);
    // Keeps the final backslash, so a file name can be appended directly.
    return folder.substr(0, folder.find_last_of('\\') + 1);
}

}  // namespace

bool InstallSaveAppStandIn(const std::string& path) {
    return CopyFileA((ProgramFolder() + kStandInName).c_str(), path.c_str(), FALSE) != 0;
}

std::string WaitForFileText(const std::string& path) {
    const DWORD start = GetTickCount();
    std::string text;
    while (!ReadFileBytes(path, text)) {
        // The unsigned difference stays right when the tick count wraps to zero.
        if (GetTickCount() - start > kLongestWaitMilliseconds)
            return std::string();
        Sleep(20);
    }
    return text;
}
