/*
 * Holds one registry key open from start to stop and has the process see it as HKEY_CURRENT_USER.
 * Starting must come before clearing, which works through the open handle; the folder name depends
 * on neither.
 */
#include "bench/wine/BenchScratch.h"

#include <windows.h>

#include "tests/wine/support/Cleanup.h"

namespace {

const char kScratchKey[] = "Software\\LudoboxBench\\Scratch";
HKEY g_scratch = nullptr;

}  // namespace

bool StartScratchRegistry() {
    DeleteRegistryTree(HKEY_CURRENT_USER, kScratchKey);
    if (RegCreateKeyExA(HKEY_CURRENT_USER, kScratchKey, 0, nullptr, REG_OPTION_NON_VOLATILE,
                        KEY_ALL_ACCESS, nullptr, &g_scratch, nullptr) != ERROR_SUCCESS) {
        return false;
    }
    return RegOverridePredefKey(HKEY_CURRENT_USER, g_scratch) == ERROR_SUCCESS;
}

void StopScratchRegistry() {
    // Comes first so that the path deleted below is looked up in the real HKEY_CURRENT_USER again,
    // not inside the scratch key.
    RegOverridePredefKey(HKEY_CURRENT_USER, nullptr);
    if (g_scratch != nullptr)
        RegCloseKey(g_scratch);
    g_scratch = nullptr;
    DeleteRegistryTree(HKEY_CURRENT_USER, kScratchKey);
}

bool ClearScratchRegistry() {
    char child[256];
    DWORD size = sizeof child;
    // Index 0 each time, because deleting a subkey moves the others up. The size is reset since
    // each call overwrites it with the name's length.
    while (RegEnumKeyExA(g_scratch, 0, child, &size, nullptr, nullptr, nullptr, nullptr) ==
           ERROR_SUCCESS) {
        DeleteRegistryTree(g_scratch, child);
        size = sizeof child;
    }
    return true;
}

std::string ScratchFolder() {
    char buffer[MAX_PATH] = {};
    const DWORD length = GetTempPathA(MAX_PATH, buffer);
    std::string folder(buffer, length);
    if (!folder.empty() && folder.back() != '\\')
        folder += '\\';
    return folder + "lbbench\\";
}
