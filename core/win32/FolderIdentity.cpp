// Folder identity through Windows: the full path (GetFullPathNameA), the long
// form of what exists (GetLongPathNameA), and, where the resolved paths
// differ, the volume serial number and file index of what they name
// (GetFileInformationByHandle on a handle opened with backup semantics, which
// opens folders too). All of these read; none changes the disk.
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
    bool isFolder;
};

// The file or folder, whichever it is.
bool operator==(const TFileIdentity& a, const TFileIdentity& b) {
    return a.volume == b.volume && a.indexHigh == b.indexHigh && a.indexLow == b.indexLow;
}

enum class TIdentityRead { Read, Missing, Unreadable };

// Only "not there" tells that a path names nothing; any other failure (access
// denied, a share or drive that does not answer) leaves it open.
bool IsNotThere(DWORD error) {
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
}

// The path without its closing backslash, which names a file too; a drive's
// root ("C:\") keeps it.
bool OpenablePath(const char* path, char* buffer) {
    if (!StripBackslash(buffer, path))
        return false;
    const std::size_t length = std::strlen(buffer);
    if (length > 0 && buffer[length - 1] == ':')
        return AppendBackslash(buffer, path);
    return true;
}

// The identity of the file or folder at the path, a link followed to what it
// points at.
TIdentityRead ReadIdentity(const char* path, TFileIdentity& identity) {
    char openable[kPathBufferSize];
    if (!OpenablePath(path, openable))
        return TIdentityRead::Unreadable;
    HANDLE handle = CreateFileA(openable, FILE_READ_ATTRIBUTES,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        return IsNotThere(error) ? TIdentityRead::Missing : TIdentityRead::Unreadable;
    }
    BY_HANDLE_FILE_INFORMATION information;
    const bool read = GetFileInformationByHandle(handle, &information) != FALSE;
    CloseHandle(handle);
    if (!read)
        return TIdentityRead::Unreadable;
    identity.volume = information.dwVolumeSerialNumber;
    identity.indexHigh = information.nFileIndexHigh;
    identity.indexLow = information.nFileIndexLow;
    identity.isFolder = (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    return TIdentityRead::Read;
}

// Two paths whose resolved texts differ: one file or folder when both exist
// with one identity; different when either names nothing.
TIdentity CompareIdentities(const char* a, const char* b) {
    TFileIdentity identityA;
    TFileIdentity identityB;
    const TIdentityRead readA = ReadIdentity(a, identityA);
    if (readA == TIdentityRead::Missing)
        return TIdentity::Different;
    const TIdentityRead readB = ReadIdentity(b, identityB);
    if (readB == TIdentityRead::Missing)
        return TIdentity::Different;
    if (readA == TIdentityRead::Unreadable || readB == TIdentityRead::Unreadable)
        return TIdentity::Unknown;
    return identityA == identityB ? TIdentity::Same : TIdentity::Different;
}

// Whether the path or one of the folders above it, up to its root, has the
// folder's identity. path: resolved, ending in a backslash.
TIdentity CompareAncestors(const char* path, const TFileIdentity& folder) {
    char at[kPathBufferSize];
    std::strcpy(at, path);
    bool unknown = false;
    for (std::size_t end = std::strlen(at); end > 0; --end) {
        if (at[end - 1] != '\\')
            continue;
        at[end] = '\0';
        TFileIdentity identity;
        switch (ReadIdentity(at, identity)) {
            case TIdentityRead::Read:
                if (identity == folder)
                    return TIdentity::Same;
                break;
            case TIdentityRead::Unreadable:
                unknown = true;
                break;
            case TIdentityRead::Missing:
                break;
        }
    }
    return unknown ? TIdentity::Unknown : TIdentity::Different;
}

// The full path of the path (".", ".." and doubled separators taken out) into
// buffer; false when it cannot be had or does not fit.
bool FullPathInto(const char* path, char* buffer) {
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
        const bool sameText = a != nullptr && b != nullptr && CompareNoCase(a, b) == 0;
        return sameText ? TIdentity::Same : TIdentity::Different;
    }
    if (IsSamePathText(resolvedA, resolvedB))
        return TIdentity::Same;
    return CompareIdentities(resolvedA, resolvedB);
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
        return TIdentity::Different;
    if (IsPathTextInside(resolvedPath, resolvedFolder))
        return TIdentity::Same;
    TFileIdentity folderIdentity;
    switch (ReadIdentity(resolvedFolder, folderIdentity)) {
        case TIdentityRead::Read:
            // A file holds nothing but itself, which the text has told.
            if (!folderIdentity.isFolder)
                return TIdentity::Different;
            return CompareAncestors(resolvedPath, folderIdentity);
        case TIdentityRead::Missing:
            return TIdentity::Different;
        case TIdentityRead::Unreadable:
            break;
    }
    return TIdentity::Unknown;
}

bool IsInsideFolder(const char* path, const char* folder) {
    return CompareInside(path, folder) == TIdentity::Same;
}

TIdentity CompareFiles(const char* a, const char* b) {
    char resolvedA[kPathBufferSize];
    char resolvedB[kPathBufferSize];
    if (a == nullptr || b == nullptr)
        return TIdentity::Different;
    if (ResolveFilePath(a, resolvedA) && ResolveFilePath(b, resolvedB) &&
        IsSamePathText(resolvedA, resolvedB))
        return TIdentity::Same;
    return CompareIdentities(a, b);
}

bool IsSameFile(const char* a, const char* b) {
    return CompareFiles(a, b) == TIdentity::Same;
}
