#include "core/win32/IdentityMarker.h"

#include <windows.h>

#include <cstdio>

#include "core/Files.h"
#include "core/PumpPoint.h"

namespace {

// Tries before giving up on a folder in which every name tried is taken.
const int kNameAttempts = 8;

// Only "not there" tells that a path names nothing; any other failure (access
// denied, a share or drive that does not answer) leaves it open.
bool IsNotThere(DWORD error) {
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
}

// A name no other marker uses, nor any left behind by a process that a power
// cut ended: the system time (in 100 ns steps, which go on after a reboot,
// where process ids and counts start again), this process's id and a count
// within it.
void MakeName(char* name, std::size_t size) {
    static unsigned long count = 0;
    FILETIME now;
    GetSystemTimeAsFileTime(&now);
    std::snprintf(name, size, "~lbid-%08lx%08lx-%lu-%lu.tmp",
                  static_cast<unsigned long>(now.dwHighDateTime),
                  static_cast<unsigned long>(now.dwLowDateTime),
                  static_cast<unsigned long>(GetCurrentProcessId()), ++count);
}

unsigned long long TimeValue(const FILETIME& time) {
    return (static_cast<unsigned long long>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
}

}  // namespace

TIdentityMarker::TIdentityMarker(const char* folder)
    : handle_(INVALID_HANDLE_VALUE),
      name_(),
      created_(0),
      placed_(false),
      whyNot_(TIdentity::Unknown) {
    char path[kPathBufferSize];
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        MakeName(name_, sizeof name_);
        if (folder == nullptr || !FormatPath(path, "%s%s", folder, name_))
            return;
        PassPumpPoint();
        handle_ = CreateFileA(
            path, DELETE | FILE_READ_ATTRIBUTES,
            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, CREATE_NEW,
            FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
        if (handle_ != INVALID_HANDLE_VALUE) {
            // Its creation time tells this marker from a file of its name
            // that another process left behind.
            PassPumpPoint();
            FILETIME created;
            placed_ = GetFileTime(handle_, &created, nullptr, nullptr) != FALSE;
            created_ = TimeValue(created);
            return;
        }
        const DWORD error = GetLastError();
        if (error == ERROR_PATH_NOT_FOUND) {
            whyNot_ = TIdentity::Different;
            return;
        }
        if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS)
            return;
    }
}

TIdentityMarker::~TIdentityMarker() {
    if (handle_ != INVALID_HANDLE_VALUE)
        CloseHandle(handle_);
}

TIdentity TIdentityMarker::SeenIn(const char* folder) const {
    char path[kPathBufferSize];
    if (!placed_ || folder == nullptr || !FormatPath(path, "%s%s", folder, name_))
        return TIdentity::Unknown;
    PassPumpPoint();
    WIN32_FILE_ATTRIBUTE_DATA found;
    if (GetFileAttributesExA(path, GetFileExInfoStandard, &found) != FALSE) {
        // A file of its name made at another time is another file: one that
        // a process ended by a power cut left there.
        return TimeValue(found.ftCreationTime) == created_ ? TIdentity::Same : TIdentity::Different;
    }
    const DWORD error = GetLastError();
    return IsNotThere(error) ? TIdentity::Different : TIdentity::Unknown;
}
