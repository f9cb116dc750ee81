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

// A name no other marker uses: this process's, and a count within it.
void MakeName(char* name, std::size_t size) {
    static unsigned long count = 0;
    std::snprintf(name, size, "~lbid-%lu-%lu.tmp",
                  static_cast<unsigned long>(GetCurrentProcessId()), ++count);
}

}  // namespace

TIdentityMarker::TIdentityMarker(const char* folder)
    : handle_(INVALID_HANDLE_VALUE), name_(), placed_(false), whyNot_(TIdentity::Unknown) {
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
            placed_ = true;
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
    if (GetFileAttributesA(path) != INVALID_FILE_ATTRIBUTES)
        return TIdentity::Same;
    const DWORD error = GetLastError();
    return IsNotThere(error) ? TIdentity::Different : TIdentity::Unknown;
}
