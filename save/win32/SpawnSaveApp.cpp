#include "save/SaveAppLaunch.h"

#include <windows.h>

#include <process.h>

#include <cstdint>

bool SpawnSaveApp(const char* path) {
    const char* const arguments[] = {"go", nullptr};
    const std::intptr_t process = _spawnvp(_P_NOWAIT, path, arguments);
    if (process == -1)
        return false;
    // The handle of the started process is not needed: nothing waits for it.
    CloseHandle(reinterpret_cast<HANDLE>(process));
    return true;
}
