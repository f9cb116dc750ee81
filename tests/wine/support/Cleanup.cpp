/*
 * Removes registry keys and file trees from the deepest level up, because RegDeleteKeyA refuses a
 * key that still has subkeys and RemoveDirectoryA a folder that is not empty. Failed deletions are
 * not reported, and a missing key or path is no error.
 */
#include "tests/wine/support/Cleanup.h"

#include <windows.h>

#include "hosts/common/FolderEntries.h"

void DeleteRegistryTree(HKEY parent, const char* name) {
    HKEY key = nullptr;
    if (RegOpenKeyExA(parent, name, 0, KEY_ALL_ACCESS, &key) == ERROR_SUCCESS) {
        char child[256];
        DWORD size = sizeof child;
        // Always the first subkey: each one is gone once deleted.
        while (RegEnumKeyExA(key, 0, child, &size, nullptr, nullptr, nullptr, nullptr) ==
               ERROR_SUCCESS) {
            DeleteRegistryTree(key, child);
            // RegEnumKeyExA has replaced size with the length of the name, so the full buffer size
            // is needed again.
            size = sizeof child;
        }
        RegCloseKey(key);
    }
    RegDeleteKeyA(parent, name);
}

void RemoveFolderTree(const std::string& path) {
    std::string bare = path;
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
    for (const FolderEntry& entry : ListFolderEntries(bare + "\\"))
        RemoveFolderTree(bare + "\\" + entry.name);
    RemoveDirectoryA(bare.c_str());
}
