// Looking at a path: its attributes and size in one call to the system
// (GetFileAttributesExA, Windows XP), and, for a path the system says is not
// there, the check that the folder which would hold it could be read. Every
// call to the system passes a pump point (core/PumpPoint.h).
#include <windows.h>

#include <cstring>

#include "core/Files.h"
#include "core/PumpPoint.h"
#include "core/win32/FileFaults.h"
#include "core/win32/LayerPaths.h"
#include "core/win32/SystemFaults.h"

namespace {

bool SaysNotFound(DWORD error) {
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
}

// The attributes of the bare path; false with the system's error when it
// tells none.
bool ReadAttributes(const char* bare, TPathFacts& facts, DWORD& error) {
    facts = TPathFacts();
    if (LB_FILE_ACCESS_DENIED(bare)) {
        error = ERROR_ACCESS_DENIED;
        return false;
    }
    WIN32_FILE_ATTRIBUTE_DATA data;
    PassPumpPoint();
    if (GetFileAttributesExA(bare, GetFileExInfoStandard, &data) == FALSE) {
        error = GetLastError();
        return false;
    }
    const DWORD attributes = data.dwFileAttributes;
    facts.isFolder = (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    facts.isLink = (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
    facts.isReadOnly = (attributes & FILE_ATTRIBUTE_READONLY) != 0;
    facts.isHidden = (attributes & FILE_ATTRIBUTE_HIDDEN) != 0;
    if (!facts.isFolder) {
        facts.size = static_cast<long long>(
            (static_cast<unsigned long long>(data.nFileSizeHigh) << 32) | data.nFileSizeLow);
    }
    error = ERROR_SUCCESS;
    return true;
}

// One look, as the two-answer forms take it: there, or not (with the fault
// noted when the system refused to tell).
bool LookedThere(const char* path, TPathFacts& facts) {
    char bare[kPathBufferSize];
    if (!BarePath(path, bare)) {
        facts = TPathFacts();
        NotePathTooLong();
        return false;
    }
    DWORD error = ERROR_SUCCESS;
    if (ReadAttributes(bare, facts, error))
        return true;
    if (!SaysNotFound(error))
        NoteSystemFault(error);
    return false;
}

TLook LookAtBare(const char* bare, TPathFacts& facts);

TLook CannotTell(TFileFault fault, DWORD error) {
    NoteFileFault(fault, error);
    return TLook::CannotTell;
}

// The bare path lies in a folder that is not there, or could not be read:
// nothing is there when nothing is at that folder, or a file is (nothing lies
// below a file). A folder that is there but whose names could not be read is
// one behind a link whose target is gone, or one that refuses: cannot tell.
TLook LookAbove(const char* bare) {
    char parent[kPathBufferSize];
    if (!BareParent(bare, parent))
        return CannotTell(TFileFault::Unreachable, ERROR_PATH_NOT_FOUND);
    TPathFacts above;
    switch (LookAtBare(parent, above)) {
        case TLook::NotThere:
            return TLook::NotThere;
        case TLook::CannotTell:
            return TLook::CannotTell;
        case TLook::There:
            break;
    }
    if (!above.isFolder)
        return TLook::NotThere;
    return CannotTell(TFileFault::Unreachable, ERROR_PATH_NOT_FOUND);
}

// The system said "not found". The folder that would hold the path is read
// for the name: "file not found" from that search means the folder was read
// and holds no such name. A root that is not there is a volume gone; a name
// with a wildcard would be searched for as a pattern.
TLook ConfirmNotThere(const char* bare) {
    if (IsVolumeRoot(bare))
        return CannotTell(TFileFault::Unreachable, ERROR_PATH_NOT_FOUND);
    if (std::strpbrk(bare, "*?") != nullptr)
        return CannotTell(TFileFault::Other, ERROR_INVALID_NAME);
    WIN32_FIND_DATAA entry;
    PassPumpPoint();
    const HANDLE search = FindFirstFileA(bare, &entry);
    if (search != INVALID_HANDLE_VALUE) {
        // Listed, yet its attributes could not be read.
        PassPumpPoint();
        FindClose(search);
        return CannotTell(TFileFault::Unreachable, ERROR_FILE_NOT_FOUND);
    }
    const DWORD error = GetLastError();
    if (error == ERROR_FILE_NOT_FOUND)
        return TLook::NotThere;
    return LookAbove(bare);
}

TLook LookAtBare(const char* bare, TPathFacts& facts) {
    DWORD error = ERROR_SUCCESS;
    if (ReadAttributes(bare, facts, error))
        return TLook::There;
    if (!SaysNotFound(error))
        return CannotTell(FaultOfSystemError(error), error);
    return ConfirmNotThere(bare);
}

}  // namespace

TLook LookAt(const char* path, TPathFacts& facts) {
    facts = TPathFacts();
    char bare[kPathBufferSize];
    if (!BarePath(path, bare)) {
        NotePathTooLong();
        return TLook::CannotTell;
    }
    return LookAtBare(bare, facts);
}

TLook LookAt(const char* path) {
    TPathFacts facts;
    return LookAt(path, facts);
}

bool PathExists(const char* path, bool& isFolder) {
    TPathFacts facts;
    const bool there = LookedThere(path, facts);
    isFolder = there && facts.isFolder;
    return there;
}

bool PathExists(const char* path) {
    TPathFacts facts;
    return LookedThere(path, facts);
}

bool FileFound(const char* path, long long& size) {
    TPathFacts facts;
    if (!LookedThere(path, facts) || facts.isFolder) {
        size = -1;
        return false;
    }
    size = facts.size;
    return true;
}

long long FileSize(const char* path) {
    long long size = 0;
    return FileFound(path, size) ? size : 0;
}

bool IsFolderLink(const char* path) {
    TPathFacts facts;
    return LookedThere(path, facts) && facts.isFolder && facts.isLink;
}
