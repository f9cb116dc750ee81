#include "bench/wine/BenchScratch.h"

#include <windows.h>

namespace {

const char kScratchKey[] = "Software\\LudoboxBench\\Scratch";
HKEY g_scratch = nullptr;

void DeleteKeyTree(HKEY parent, const char* name) {
    HKEY key = nullptr;
    if (RegOpenKeyExA(parent, name, 0, KEY_ALL_ACCESS, &key) == ERROR_SUCCESS) {
        char child[256];
        DWORD size = sizeof child;
        while (RegEnumKeyExA(key, 0, child, &size, nullptr, nullptr, nullptr, nullptr) ==
               ERROR_SUCCESS) {
            DeleteKeyTree(key, child);
            size = sizeof child;
        }
        RegCloseKey(key);
    }
    RegDeleteKeyA(parent, name);
}

}  // namespace

bool StartScratchRegistry() {
    DeleteKeyTree(HKEY_CURRENT_USER, kScratchKey);
    if (RegCreateKeyExA(HKEY_CURRENT_USER, kScratchKey, 0, nullptr, REG_OPTION_NON_VOLATILE,
                        KEY_ALL_ACCESS, nullptr, &g_scratch, nullptr) != ERROR_SUCCESS) {
        return false;
    }
    return RegOverridePredefKey(HKEY_CURRENT_USER, g_scratch) == ERROR_SUCCESS;
}

void StopScratchRegistry() {
    RegOverridePredefKey(HKEY_CURRENT_USER, nullptr);
    if (g_scratch != nullptr)
        RegCloseKey(g_scratch);
    g_scratch = nullptr;
    DeleteKeyTree(HKEY_CURRENT_USER, kScratchKey);
}

bool ClearScratchRegistry() {
    char child[256];
    DWORD size = sizeof child;
    while (RegEnumKeyExA(g_scratch, 0, child, &size, nullptr, nullptr, nullptr, nullptr) ==
           ERROR_SUCCESS) {
        DeleteKeyTree(g_scratch, child);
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

void RemoveTree(const std::string& folder) {
    std::string bare = folder;
    if (!bare.empty() && bare.back() == '\\')
        bare.pop_back();
    const DWORD attributes = GetFileAttributesA(bare.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return;
    SetFileAttributesA(bare.c_str(), FILE_ATTRIBUTE_NORMAL);
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
        DeleteFileA(bare.c_str());
        return;
    }
    WIN32_FIND_DATAA entry;
    HANDLE search = FindFirstFileA((bare + "\\*").c_str(), &entry);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            const std::string name = entry.cFileName;
            if (name != "." && name != "..")
                RemoveTree(bare + "\\" + name);
        } while (FindNextFileA(search, &entry));
        FindClose(search);
    }
    RemoveDirectoryA(bare.c_str());
}
