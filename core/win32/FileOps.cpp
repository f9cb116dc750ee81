// The single-file operations: thin layers over the C run-time's file functions
// and three Win32 calls, keeping the platform's rules. Every operation that
// changes the disk passes the fault point first, and every call to the system
// passes a pump point (core/PumpPoint.h).
#include <windows.h>

#include <direct.h>
#include <io.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "core/Files.h"
#include "core/PumpPoint.h"
#include "core/String.h"
#include "core/win32/FileFaults.h"
#include "core/win32/LayerPaths.h"
#include "core/win32/SystemFaults.h"

namespace {

// Called ahead of the fault point in the operations below, so a refused path neither counts as a
// marked operation nor reaches the system.
bool Fits(const char* path) {
    return FitsPathBuffer(path);
}

}  // namespace

bool RemoveFile(const char* path) {
    if (!Fits(path))
        return false;
    LB_FILE_FAULT_POINT();
    PassPumpPoint();
    return std::remove(path) == 0;
}

// Folds NotThere, TargetExists and Failed into false; a caller that must tell them apart uses
// MoveFileChecked. A file bound for another volume is still moved, by way of the copy.
bool RenameFile(const char* from, const char* to) {
    return MoveFileChecked(from, to) == TMoveResult::Moved;
}

// Added to the target's path, so the copy lies in the target's folder and its final rename stays
// on one volume. Because the suffix is fixed, a later attempt meets the same leftover instead of
// piling up new ones.
const char* const kPartialCopySuffix = ".lbpart";

namespace {

// NotThere can speak of either side of a move: ERROR_PATH_NOT_FOUND also comes back when the
// target's parent folder is missing. Codes not listed, such as ERROR_SHARING_VIOLATION, end as
// Failed.
TMoveResult MoveFailure(DWORD error) {
    switch (error) {
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
        case ERROR_INVALID_NAME:
        case ERROR_BAD_PATHNAME:
        case ERROR_FILENAME_EXCED_RANGE:
            return TMoveResult::NotThere;
        case ERROR_FILE_EXISTS:
        case ERROR_ALREADY_EXISTS:
            return TMoveResult::TargetExists;
        default:
            return TMoveResult::Failed;
    }
}

bool RemoveCopy(const char* path) {
    LB_FILE_FAULT_POINT();
    PassPumpPoint();
    return DeleteFileA(path) != FALSE;
}

// A file that cannot be renamed onto another volume: copied beside the target
// under a name of its own, renamed into place when whole, then deleted at its
// source. A copy left by an earlier attempt is overwritten.
TMoveResult MoveAcrossVolumes(const char* from, const char* to) {
    PassPumpPoint();
    // Read once and used three times: to find a missing source, to refuse a folder, and at the end
    // to know whether the read-only flag blocks the deletion.
    const DWORD attributes = GetFileAttributesA(from);
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return TMoveResult::NotThere;
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
        return TMoveResult::Failed;  // a folder is moved file by file
    PassPumpPoint();
    // Spares a long copy that could not be put in place. A target that appears later is still
    // kept, since the rename below does not replace.
    if (GetFileAttributesA(to) != INVALID_FILE_ATTRIBUTES)
        return TMoveResult::TargetExists;
    char partial[kPathBufferSize];
    // The suffix adds 7 characters, so a target that fits by itself may not fit here; nothing has
    // been touched yet.
    if (!FormatPath(partial, "%s%s", to, kPartialCopySuffix))
        return TMoveResult::Failed;
    // A read-only copy left by an earlier attempt is overwritten too.
    SetFileAttributesA(partial, FILE_ATTRIBUTE_NORMAL);
    LB_FILE_FAULT_POINT();
    LB_FILE_COPY_STEP(nullptr);
    PassPumpPoint();
    if (CopyFileA(from, partial, FALSE) == FALSE) {
        // Saved before the clean-up, whose own system calls may overwrite the last error.
        const DWORD error = GetLastError();
        NoteSystemFault(error);  // a full disk stops the update, another fault its title
        RemoveCopy(partial);
        const TMoveResult result = MoveFailure(error);
        // An "exists" error from the copy concerns the partial file, not the target, so it must
        // not be reported as TargetExists.
        return result == TMoveResult::TargetExists ? TMoveResult::Failed : result;
    }
    LB_FILE_FAULT_POINT();
    LB_FILE_COPY_STEP(partial);
    PassPumpPoint();
    if (MoveFileExA(partial, to, 0) == FALSE) {
        const DWORD error = GetLastError();
        // CopyFileA carries the source's attributes over, and DeleteFileA refuses a read-only
        // file.
        SetFileAttributesA(partial, FILE_ATTRIBUTE_NORMAL);
        RemoveCopy(partial);
        // A "not found" here would not mean the source is missing, so it becomes Failed; only
        // TargetExists keeps its meaning.
        return MoveFailure(error) == TMoveResult::TargetExists ? TMoveResult::TargetExists
                                                               : TMoveResult::Failed;
    }
    // The whole file is at the target: the source goes, read-only or not, as
    // a rename would take it. One that cannot go stays as a second copy.
    if ((attributes & FILE_ATTRIBUTE_READONLY) != 0)
        SetFileAttributesA(from, attributes & ~static_cast<DWORD>(FILE_ATTRIBUTE_READONLY));
    // Only the copy step is marked here, because RemoveCopy passes the general fault point itself.
    LB_FILE_COPY_STEP(nullptr);
    RemoveCopy(from);
    return TMoveResult::Moved;
}

}  // namespace

// Tries a plain rename and falls back to copying only on ERROR_NOT_SAME_DEVICE. A rename within a
// volume counts as one marked operation, a complete move across volumes as four: this attempt, the
// copy, its rename and the source's deletion. So LB_FAULT_AT = 4 on such a first move leaves the
// file at both places.
TMoveResult MoveFileChecked(const char* from, const char* to) {
    if (!Fits(from) || !Fits(to))
        return TMoveResult::NotThere;
    LB_FILE_FAULT_POINT();
    if (LB_FILE_MOVE_FAILS(from)) {
        NoteSystemFault(ERROR_SHARING_VIOLATION);
        return TMoveResult::Failed;
    }
    PassPumpPoint();
    if (MoveFileExA(from, to, 0) != FALSE)
        return TMoveResult::Moved;
    const DWORD error = GetLastError();
    if (error == ERROR_NOT_SAME_DEVICE)
        return MoveAcrossVolumes(from, to);
    return MoveFailure(error);
}

bool RenameFolder(const char* from, const char* to) {
    if (!Fits(from) || !Fits(to))
        return false;
    LB_FILE_FAULT_POINT();
    if (LB_FILE_FOLDER_RENAME_FAILS(from))
        return false;
    PassPumpPoint();
    // Without MOVEFILE_COPY_ALLOWED: a folder is never copied, so a rename
    // that fails has moved nothing.
    return MoveFileExA(from, to, 0) != FALSE;
}

// False means "not shown to be equal": a file that is missing or cannot be opened or read gives it
// too. Two empty files that open are equal, as the loop never runs.
bool SameFileBytes(const char* a, const char* b) {
    long long sizeA = -1;
    long long sizeB = -1;
    if (!FileFound(a, sizeA) || !FileFound(b, sizeB) || sizeA != sizeB)
        return false;
    PassPumpPoint();
    std::FILE* fileA = std::fopen(a, "rb");
    std::FILE* fileB = fileA != nullptr ? std::fopen(b, "rb") : nullptr;
    bool same = fileB != nullptr;
    char blockA[4096];
    char blockB[4096];
    // Both are of one size: a short read ends both, or tells a failure.
    for (long long left = sizeA; same && left > 0;) {
        PassPumpPoint();
        // Asks for exactly what remains: 10000 bytes are read as 4096, 4096 and 1808.
        const size_t want = left < static_cast<long long>(sizeof blockA) ? static_cast<size_t>(left)
                                                                         : sizeof blockA;
        same = std::fread(blockA, 1, want, fileA) == want &&
               std::fread(blockB, 1, want, fileB) == want;
        for (size_t i = 0; same && i < want; ++i)
            same = blockA[i] == blockB[i];
        left -= static_cast<long long>(want);
    }
    if (fileB != nullptr)
        std::fclose(fileB);
    if (fileA != nullptr)
        std::fclose(fileA);
    return same;
}

// Replaces the target by a rename alone. Without MOVEFILE_COPY_ALLOWED it fails when the two paths
// lie on different volumes.
bool SwapInFile(const char* replacement, const char* path) {
    if (!Fits(replacement) || !Fits(path))
        return false;
    LB_FILE_FAULT_POINT();
    PassPumpPoint();
    return MoveFileExA(replacement, path, MOVEFILE_REPLACE_EXISTING) != FALSE;
}

bool FreeBytesOnVolume(const char* folder, long long& freeBytes) {
    freeBytes = 0;
    ULARGE_INTEGER available;
    if (!Fits(folder))
        return false;
    PassPumpPoint();
    // The first figure is what this user may still use, which a quota can make smaller than the
    // volume's free space.
    if (GetDiskFreeSpaceExA(folder, &available, nullptr, nullptr) == FALSE)
        return false;
    freeBytes = static_cast<long long>(available.QuadPart);
    return true;
}

namespace {

bool VolumeOf(const char* path, char* volume) {
    PassPumpPoint();
    return GetVolumePathNameA(path, volume, kPathBufferSize) != FALSE;
}

}  // namespace

// True is also the answer when a path does not fit or its volume cannot be found, so only false is
// a definite finding.
bool OnSameVolume(const char* a, const char* b) {
    char volumeA[kPathBufferSize];
    char volumeB[kPathBufferSize];
    if (!Fits(a) || !Fits(b) || !VolumeOf(a, volumeA) || !VolumeOf(b, volumeB))
        return true;
    return CompareNoCase(volumeA, volumeB) == 0;
}

bool MakeFolder(const char* path) {
    return TryMakeFolder(path) == TMakeFolderResult::Made;
}

// _mkdir makes one level only; NoParent tells the caller that a folder above has to be made first.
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

bool SetReadOnly(const char* path, bool readOnly) {
    if (!Fits(path))
        return false;
    PassPumpPoint();
    // The present attributes are read first so that hidden, system and other flags survive the
    // change.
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

// Text mode: an existing file is emptied, and each "\n" is written as "\r\n".
std::FILE* OpenTextForWrite(const char* path) {
    if (!Fits(path))
        return nullptr;
    LB_FILE_FAULT_POINT();
    PassPumpPoint();
    return std::fopen(path, "w");
}

// Binary mode, so bytes land as given; existing content is kept and writes go to the end.
std::FILE* OpenForAppend(const char* path) {
    if (!Fits(path))
        return nullptr;
    LB_FILE_FAULT_POINT();
    PassPumpPoint();
    return std::fopen(path, "ab");
}

// "wb" empties a file already at the path.
std::FILE* OpenNewForAppend(const char* path) {
    if (!Fits(path))
        return nullptr;
    LB_FILE_FAULT_POINT();
    if (LB_FILE_WRITES_FAIL_FOR(path))
        return LB_FILE_OPEN_REFUSING_WRITES(path);
    PassPumpPoint();
    return std::fopen(path, "wb");
}

bool CommitToDisk(std::FILE* file) {
    if (file == nullptr)
        return false;
    PassPumpPoint();
    // The order matters: fflush hands the run-time's buffer to Windows, and only then can _commit
    // send those bytes on to the disk.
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
    // "r+b" keeps the content and fails when there is no file, where "wb" would empty or create
    // it.
    std::FILE* file = std::fopen(path, "r+b");
    if (file == nullptr)
        return false;
    PassPumpPoint();
    // _chsize sets the length in both directions: a length beyond the end extends the file with
    // zero bytes.
    const bool cut = _chsize(_fileno(file), length) == 0;
    // CloseFile stands first so that it runs even when the cut failed; the other way round, the
    // file would stay open.
    return CloseFile(file) && cut;
}

// True means the text has reached Windows, not the disk; CommitToDisk does that. After a failed
// write or flush, part of the text may already be in the file.
bool AppendAndFlush(std::FILE* file, const char* text) {
    if (file == nullptr || text == nullptr)
        return false;
    LB_FILE_FAULT_POINT();
    if (LB_FILE_APPEND_FAILS())
        return false;
    if (std::fputs(text, file) < 0)
        return false;
    PassPumpPoint();
    return std::fflush(file) == 0;
}

// Null bytes are accepted only with length 0, which makes an empty file. The old content is gone
// once the file is opened, so a failed write leaves a short file.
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

// fclose writes out what is still buffered, so false can mean lost data. The stream must not be
// used again in either case.
bool CloseFile(std::FILE* file) {
    if (file == nullptr)
        return false;
    PassPumpPoint();
    return std::fclose(file) == 0;
}
