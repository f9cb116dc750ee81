// The single-file operations: thin layers over the C run-time's file functions
// and three Win32 calls, keeping the platform's rules. Every operation that
// changes the disk passes the fault point first, and every call to the system
// passes a pump point (core/PumpPoint.h).
#include <windows.h>

#include <direct.h>
#include <io.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "core/Files.h"
#include "core/PumpPoint.h"
#include "core/String.h"
#include "core/win32/FileFaults.h"

namespace {

// A path that does not fit a path buffer names nothing: Windows refuses it in
// every call, and so does this layer, so that no call takes a path that
// another one would refuse (Wine accepts such a path in some calls only).
// Nor does the text of the invalid string: a path that could not be made.
bool Fits(const char* path) {
    return path != nullptr && !IsInvalidText(path) &&
           std::strlen(path) < static_cast<std::size_t>(kPathBufferSize);
}

}  // namespace

bool RemoveFile(const char* path) {
    if (!Fits(path))
        return false;
    LB_FILE_FAULT_POINT();
    PassPumpPoint();
    return std::remove(path) == 0;
}

bool RenameFile(const char* from, const char* to) {
    if (!Fits(from) || !Fits(to))
        return false;
    LB_FILE_FAULT_POINT();
    PassPumpPoint();
    return std::rename(from, to) == 0;
}

bool MakeFolder(const char* path) {
    return TryMakeFolder(path) == TMakeFolderResult::Made;
}

TMakeFolderResult TryMakeFolder(const char* path) {
    if (!Fits(path))
        return TMakeFolderResult::Failed;
    LB_FILE_FAULT_POINT();
    PassPumpPoint();
    if (_mkdir(path) == 0)
        return TMakeFolderResult::Made;
    switch (errno) {
        case EEXIST:
            return TMakeFolderResult::Exists;
        case ENOENT:
            return TMakeFolderResult::NoParent;
        default:
            return TMakeFolderResult::Failed;
    }
}

bool RemoveEmptyFolder(const char* path) {
    if (!Fits(path))
        return false;
    LB_FILE_FAULT_POINT();
    PassPumpPoint();
    return RemoveDirectoryA(path) != FALSE;
}

bool IsFolderLink(const char* path) {
    // Without a closing backslash, so that the link itself is asked.
    char bare[kPathBufferSize];
    if (!Fits(path) || !StripBackslash(bare, path))
        return false;
    PassPumpPoint();
    const DWORD attributes = GetFileAttributesA(bare);
    const DWORD link = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT;
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & link) == link;
}

bool SetReadOnly(const char* path, bool readOnly) {
    if (!Fits(path))
        return false;
    PassPumpPoint();
    DWORD attributes = GetFileAttributesA(path);
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return false;
    if (readOnly) {
        attributes |= FILE_ATTRIBUTE_READONLY;
    } else {
        attributes &= ~static_cast<DWORD>(FILE_ATTRIBUTE_READONLY);
    }
    LB_FILE_FAULT_POINT();
    PassPumpPoint();
    return SetFileAttributesA(path, attributes) != FALSE;
}

namespace {

bool ReadStatus(const char* path, struct _stat& status) {
    // The C run-time does not find a path that ends in a backslash.
    char stripped[kPathBufferSize];
    if (!StripBackslash(stripped, path))
        return false;
    PassPumpPoint();
    return _stat(stripped, &status) == 0;
}

}  // namespace

bool PathExists(const char* path, bool& isFolder) {
    isFolder = false;
    struct _stat status;
    if (!ReadStatus(path, status))
        return false;
    isFolder = (status.st_mode & _S_IFDIR) != 0;
    return true;
}

bool FileFound(const char* path, long long& size) {
    size = -1;
    struct _stat status;
    if (!ReadStatus(path, status) || (status.st_mode & _S_IFDIR) != 0)
        return false;
    size = status.st_size;
    return true;
}

bool PathExists(const char* path) {
    bool isFolder;
    return PathExists(path, isFolder);
}

long FileSize(const char* path) {
    if (!Fits(path))
        return 0;
    struct _stat status;
    PassPumpPoint();
    if (_stat(path, &status) != 0)
        return 0;
    return status.st_size;
}

std::FILE* OpenTextForWrite(const char* path) {
    if (!Fits(path))
        return nullptr;
    LB_FILE_FAULT_POINT();
    PassPumpPoint();
    return std::fopen(path, "w");
}

std::FILE* OpenForAppend(const char* path) {
    if (!Fits(path))
        return nullptr;
    LB_FILE_FAULT_POINT();
    PassPumpPoint();
    return std::fopen(path, "ab");
}

std::FILE* OpenNewForAppend(const char* path) {
    if (!Fits(path))
        return nullptr;
    LB_FILE_FAULT_POINT();
    PassPumpPoint();
    return std::fopen(path, "wb");
}

bool CommitToDisk(std::FILE* file) {
    if (file == nullptr)
        return false;
    PassPumpPoint();
    if (std::fflush(file) != 0)
        return false;
    PassPumpPoint();
    const bool committed = _commit(_fileno(file)) == 0;
    LB_FILE_COMMIT_POINT(file);
    return committed;
}

bool TruncateFile(const char* path, long length) {
    if (!Fits(path) || length < 0)
        return false;
    LB_FILE_FAULT_POINT();
    PassPumpPoint();
    std::FILE* file = std::fopen(path, "r+b");
    if (file == nullptr)
        return false;
    PassPumpPoint();
    const bool cut = _chsize(_fileno(file), length) == 0;
    return CloseFile(file) && cut;
}

bool AppendAndFlush(std::FILE* file, const char* text) {
    if (file == nullptr || text == nullptr)
        return false;
    LB_FILE_FAULT_POINT();
    if (std::fputs(text, file) < 0)
        return false;
    PassPumpPoint();
    return std::fflush(file) == 0;
}

bool WriteWholeFile(const char* path, const char* bytes, int length) {
    if (!Fits(path) || (bytes == nullptr && length != 0) || length < 0)
        return false;
    LB_FILE_FAULT_POINT();
    PassPumpPoint();
    std::FILE* file = std::fopen(path, "wb");
    if (file == nullptr)
        return false;
    const bool written =
        std::fwrite(bytes, 1, static_cast<size_t>(length), file) == static_cast<size_t>(length);
    return CloseFile(file) && written;
}

bool CloseFile(std::FILE* file) {
    if (file == nullptr)
        return false;
    PassPumpPoint();
    return std::fclose(file) == 0;
}
