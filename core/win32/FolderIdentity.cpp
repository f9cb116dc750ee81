// Folder identity through Windows: the full path (GetFullPathNameA) and the
// long form of what exists (GetLongPathNameA). Both only read; neither
// changes the disk. Each call passes a pump point (core/PumpPoint.h).
//
// A folder's volume serial number and file index (GetFileInformationByHandle)
// would also tell a folder reached through a mounted folder or a substituted
// drive; reading them asks the volume manager, which hangs Wine's 32-bit half
// under the emulator that runs the shipped DLLs' tests. Identity here is the
// resolved path.
#include <windows.h>

#include <cstring>

#include "core/Files.h"
#include "core/FolderIdentity.h"
#include "core/PathCheck.h"
#include "core/PumpPoint.h"
#include "core/String.h"

namespace {

// The full path of the path (".", ".." and doubled separators taken out) into
// buffer; false when it cannot be had or does not fit.
bool FullPathInto(const char* path, char* buffer) {
    PassPumpPoint();
    const DWORD length = GetFullPathNameA(path, kPathBufferSize, buffer, nullptr);
    return length > 0 && length < static_cast<DWORD>(kPathBufferSize);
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
        PassPumpPoint();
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

// The full path of an existing file, in its long form; false when it does not
// exist or does not fit.
bool ResolveFilePath(const char* path, char* buffer) {
    char full[kPathBufferSize];
    if (path == nullptr || !FullPathInto(path, full))
        return false;
    PassPumpPoint();
    const DWORD length = GetLongPathNameA(full, buffer, kPathBufferSize);
    return length > 0 && length < static_cast<DWORD>(kPathBufferSize);
}

}  // namespace

bool ResolveFolderPathInto(const char* path, char* buffer) {
    char given[kPathBufferSize];
    if (path == nullptr || !AppendBackslash(given, path) || !IsSafeFullFolderPath(given))
        return false;
    char full[kPathBufferSize];
    if (!FullPathInto(given, full))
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
    return IsSamePathText(resolvedA, resolvedB);
}

bool IsInsideFolder(const char* path, const char* folder) {
    char resolvedPath[kPathBufferSize];
    char resolvedFolder[kPathBufferSize];
    return ResolveFolderPathInto(path, resolvedPath) &&
           ResolveFolderPathInto(folder, resolvedFolder) &&
           IsPathTextInside(resolvedPath, resolvedFolder);
}

bool IsSameFile(const char* a, const char* b) {
    char resolvedA[kPathBufferSize];
    char resolvedB[kPathBufferSize];
    return ResolveFilePath(a, resolvedA) && ResolveFilePath(b, resolvedB) &&
           IsSamePathText(resolvedA, resolvedB);
}
