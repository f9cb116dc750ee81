// Folder identity through Windows: the full path (GetFullPathNameA), the long
// form of what exists (GetLongPathNameA), and, where a file or folder exists,
// its volume serial number and file index (GetFileInformationByHandle on a
// handle opened with backup semantics, which opens folders too). All of these
// read; none changes the disk.
#include <windows.h>

#include <cstring>

#include "core/Files.h"
#include "core/FolderIdentity.h"
#include "core/PathCheck.h"
#include "core/String.h"

namespace {

struct TFileIdentity {
    DWORD volume;
    DWORD indexHigh;
    DWORD indexLow;
};

bool ReadIdentity(const char* path, TFileIdentity& identity) {
    HANDLE handle = CreateFileA(path, FILE_READ_ATTRIBUTES,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return false;
    BY_HANDLE_FILE_INFORMATION information;
    const bool read = GetFileInformationByHandle(handle, &information) != FALSE;
    CloseHandle(handle);
    if (!read)
        return false;
    identity.volume = information.dwVolumeSerialNumber;
    identity.indexHigh = information.nFileIndexHigh;
    identity.indexLow = information.nFileIndexLow;
    return true;
}

bool operator==(const TFileIdentity& a, const TFileIdentity& b) {
    return a.volume == b.volume && a.indexHigh == b.indexHigh && a.indexLow == b.indexLow;
}

// The long form of the full path into buffer: the longest part of it that
// exists, expanded, followed by the rest as it is. False when it does not fit.
bool ExpandExistingPart(const char* full, char* buffer) {
    const std::size_t length = std::strlen(full);
    char part[kPathBufferSize];
    std::memcpy(part, full, length + 1);
    // Cut after each backslash from the end: "C:\a\b\", then "C:\a\", then "C:\".
    for (std::size_t end = length; end > 0; --end) {
        if (part[end - 1] != '\\')
            continue;
        part[end] = '\0';
        const DWORD expanded = GetLongPathNameA(part, buffer, kPathBufferSize);
        if (expanded == 0 || expanded >= static_cast<DWORD>(kPathBufferSize))
            continue;
        const std::size_t expandedLength = std::strlen(buffer);
        if (expandedLength + (length - end) >= static_cast<std::size_t>(kPathBufferSize))
            return false;
        std::memcpy(buffer + expandedLength, full + end, length - end + 1);
        return true;
    }
    std::memcpy(buffer, full, length + 1);
    return true;
}

}  // namespace

bool ResolveFolderPathInto(const char* path, char* buffer) {
    char given[kPathBufferSize];
    if (path == nullptr || !AppendBackslash(given, path) || !IsSafeFullFolderPath(given))
        return false;
    char full[kPathBufferSize];
    const DWORD fullLength = GetFullPathNameA(given, kPathBufferSize, full, nullptr);
    if (fullLength == 0 || fullLength >= static_cast<DWORD>(kPathBufferSize))
        return false;
    char withBackslash[kPathBufferSize];
    if (!AppendBackslash(withBackslash, full) || !ExpandExistingPart(withBackslash, buffer))
        return false;
    return IsSafeFullFolderPath(buffer);
}

bool ResolveFolderPath(const char* path, TString& resolved) {
    char buffer[kPathBufferSize];
    if (!ResolveFolderPathInto(path, buffer))
        return false;
    TString text(buffer);
    if (!text.IsValid())
        return false;
    resolved = text;
    return true;
}

bool IsSameFolder(const char* a, const char* b) {
    char resolvedA[kPathBufferSize];
    char resolvedB[kPathBufferSize];
    if (!ResolveFolderPathInto(a, resolvedA) || !ResolveFolderPathInto(b, resolvedB))
        return a != nullptr && b != nullptr && CompareNoCase(a, b) == 0;
    // One resolved path is one folder; two can still be one (a share, a
    // mounted folder, a letter of a substituted drive).
    if (IsSamePathText(resolvedA, resolvedB))
        return true;
    TFileIdentity identityA;
    TFileIdentity identityB;
    return ReadIdentity(resolvedA, identityA) && ReadIdentity(resolvedB, identityB) &&
           identityA == identityB;
}

bool IsInsideFolder(const char* path, const char* folder) {
    char resolvedPath[kPathBufferSize];
    char resolvedFolder[kPathBufferSize];
    if (!ResolveFolderPathInto(path, resolvedPath) ||
        !ResolveFolderPathInto(folder, resolvedFolder))
        return false;
    if (IsPathTextInside(resolvedPath, resolvedFolder))
        return true;
    TFileIdentity folderIdentity;
    if (!ReadIdentity(resolvedFolder, folderIdentity))
        return false;
    // The path and each folder above it, up to its root.
    TString at(resolvedPath);
    while (at.IsValid() && at.Length() > 0) {
        TFileIdentity identity;
        if (ReadIdentity(at.CStr(), identity) && identity == folderIdentity)
            return true;
        at = ParentFolder(at.CStr());
    }
    return false;
}

bool IsSameFile(const char* a, const char* b) {
    if (a == nullptr || b == nullptr)
        return false;
    TFileIdentity identityA;
    TFileIdentity identityB;
    return ReadIdentity(a, identityA) && ReadIdentity(b, identityB) && identityA == identityB;
}
