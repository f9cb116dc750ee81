#include "installer/win32/NamedLock.h"

#include <windows.h>

TNamedLock::~TNamedLock() {
    if (handle_ == nullptr)
        return;
    ReleaseMutex(handle_);
    CloseHandle(handle_);
}

bool TNamedLock::Take(const char* name) {
    if (handle_ != nullptr || name == nullptr)
        return false;
    // Not inherited: a program started during the run holds nothing of it.
    HANDLE mutex = CreateMutexA(nullptr, FALSE, name);
    if (mutex == nullptr)
        return false;
    const DWORD taken = WaitForSingleObject(mutex, 0);
    if (taken != WAIT_OBJECT_0 && taken != WAIT_ABANDONED) {
        CloseHandle(mutex);
        return false;
    }
    handle_ = mutex;
    return true;
}
