// Folder identity through Windows: the full path (GetFullPathNameA) and the
// long form of what exists (GetLongPathNameA), which only read; and, where
// the resolved paths differ, the file system's own answer: a marker file made
// in one folder and looked for through the other path (TIdentityMarker),
// which the system removes again.
// Each call passes a pump point (core/PumpPoint.h).
#include <windows.h>

#include <cstring>

#include "core/Files.h"
#include "core/FolderIdentity.h"
#include "core/PathCheck.h"
#include "core/PumpPoint.h"
#include "core/String.h"
#include "core/win32/IdentityMarker.h"

namespace {

// Two folders (resolved, ending in a backslash) whose texts differ: one
// folder when a marker made in either is seen through the other; different
// when either does not exist.
TIdentity CompareByMarker(const char* a, const char* b) {
    {
        TIdentityMarker marker(a);
        if (marker.IsPlaced())
            return marker.SeenIn(b);
        if (marker.WhyNotPlaced() == TIdentity::Different)
            return TIdentity::Different;
    }
    // The first folder cannot be written: the other may be.
    TIdentityMarker marker(b);
    return marker.IsPlaced() ? marker.SeenIn(a) : marker.WhyNotPlaced();
}

// Whether the path (resolved, ending in a backslash) or one of the folders
// above it, up to its root, is the marked folder.
TIdentity SeenInPathOrAbove(const char* path, const TIdentityMarker& marker) {
    char at[kPathBufferSize];
    const std::size_t length = std::strlen(path);
    if (length >= sizeof at)
        return TIdentity::Unknown;
    std::memcpy(at, path, length + 1);
    bool unknown = false;
    for (std::size_t end = length; end > 0; --end) {
        if (at[end - 1] != '\\')
            continue;
        at[end] = '\0';
        switch (marker.SeenIn(at)) {
            case TIdentity::Same:
                return TIdentity::Same;
            case TIdentity::Unknown:
                unknown = true;
                break;
            case TIdentity::Different:
                break;
        }
    }
    return unknown ? TIdentity::Unknown : TIdentity::Different;
}

// Whether anything is at the path: Different when it is known that nothing
// is, Unknown when it cannot be told.
TIdentity NothingThere(const char* path) {
    if (GetFileAttributesA(path) != INVALID_FILE_ATTRIBUTES)
        return TIdentity::Unknown;
    const DWORD error = GetLastError();
    const bool notThere = error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
    return notThere ? TIdentity::Different : TIdentity::Unknown;
}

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

TIdentity CompareFolders(const char* a, const char* b) {
    char resolvedA[kPathBufferSize];
    char resolvedB[kPathBufferSize];
    if (!ResolveFolderPathInto(a, resolvedA) || !ResolveFolderPathInto(b, resolvedB)) {
        // What cannot be resolved may be anywhere: only one text is one folder.
        const bool sameText = a != nullptr && b != nullptr && CompareNoCase(a, b) == 0;
        return sameText ? TIdentity::Same : TIdentity::Unknown;
    }
    if (IsSamePathText(resolvedA, resolvedB))
        return TIdentity::Same;
    return CompareByMarker(resolvedA, resolvedB);
}

bool IsSameFolder(const char* a, const char* b) {
    return CompareFolders(a, b) == TIdentity::Same;
}

bool MayBeSameFolder(const char* a, const char* b) {
    return CompareFolders(a, b) != TIdentity::Different;
}

TIdentity CompareInside(const char* path, const char* folder) {
    char resolvedPath[kPathBufferSize];
    char resolvedFolder[kPathBufferSize];
    if (!ResolveFolderPathInto(path, resolvedPath) ||
        !ResolveFolderPathInto(folder, resolvedFolder))
        return TIdentity::Unknown;
    if (IsPathTextInside(resolvedPath, resolvedFolder))
        return TIdentity::Same;
    // A file, or nothing, holds no folder: the marker cannot be made in it.
    const TIdentityMarker marker(resolvedFolder);
    if (!marker.IsPlaced())
        return marker.WhyNotPlaced();
    return SeenInPathOrAbove(resolvedPath, marker);
}

bool IsInsideFolder(const char* path, const char* folder) {
    return CompareInside(path, folder) == TIdentity::Same;
}

TIdentity CompareFiles(const char* a, const char* b) {
    if (a == nullptr || b == nullptr)
        return TIdentity::Different;
    char resolvedA[kPathBufferSize];
    char resolvedB[kPathBufferSize];
    if (!ResolveFilePath(a, resolvedA))
        return NothingThere(a);
    if (!ResolveFilePath(b, resolvedB))
        return NothingThere(b);
    if (IsSamePathText(resolvedA, resolvedB))
        return TIdentity::Same;
    // One file reached two ways has one name in two paths that reach one
    // folder. (Two names of one file, a hard link, are two: deleting one
    // keeps the file.)
    const char* nameA = std::strrchr(resolvedA, '\\');
    const char* nameB = std::strrchr(resolvedB, '\\');
    if (nameA == nullptr || nameB == nullptr || CompareNoCase(nameA, nameB) != 0)
        return TIdentity::Different;
    const TString folderA = ParentFolder(resolvedA);
    const TString folderB = ParentFolder(resolvedB);
    if (!folderA.IsValid() || !folderB.IsValid())
        return TIdentity::Unknown;
    return CompareFolders(folderA.CStr(), folderB.CStr());
}

bool IsSameFile(const char* a, const char* b) {
    return CompareFiles(a, b) == TIdentity::Same;
}
