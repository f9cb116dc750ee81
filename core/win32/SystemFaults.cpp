/*
 * Sorts failures from two sources, Win32 error codes and the C run-time's errno, into one set of
 * fault kinds and hands them to NoteFileFault. A run-time failure goes through the Win32 table
 * when a system code was kept, since that table tells more kinds apart (Held, Unreachable), and
 * otherwise through errno. The run-time's values must be cleared before the call and noted
 * straight after it, as a later call may overwrite them.
 */
#include "core/win32/SystemFaults.h"

#include <cerrno>
#include <cstdlib>

TFileFault FaultOfSystemError(DWORD error) {
    switch (error) {
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
            return TFileFault::NotFound;
        case ERROR_FILE_EXISTS:
        case ERROR_ALREADY_EXISTS:
            return TFileFault::AlreadyExists;
        case ERROR_SHARING_VIOLATION:
        case ERROR_LOCK_VIOLATION:
            return TFileFault::Held;
        case ERROR_ACCESS_DENIED:
        case ERROR_WRITE_PROTECT:
            return TFileFault::AccessDenied;
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL:
            return TFileFault::DiskFull;
        case ERROR_NOT_READY:
        case ERROR_INVALID_DRIVE:
        case ERROR_BAD_NETPATH:
        case ERROR_BAD_NET_NAME:
        case ERROR_NETNAME_DELETED:
        case ERROR_NETWORK_UNREACHABLE:
        case ERROR_UNEXP_NET_ERR:
        case ERROR_DEV_NOT_EXIST:
        case ERROR_REM_NOT_LIST:
        case ERROR_NETWORK_BUSY:
        case ERROR_SEM_TIMEOUT:
        case ERROR_CANT_ACCESS_FILE:
        case ERROR_CANT_RESOLVE_FILENAME:
            return TFileFault::Unreachable;
        case ERROR_FILENAME_EXCED_RANGE:
            return TFileFault::PathTooLong;
        // ERROR_SUCCESS lands here too, so ask only after a call has failed.
        default:
            return TFileFault::Other;
    }
}

void NoteSystemFault(DWORD error) {
    NoteFileFault(FaultOfSystemError(error), error);
}

namespace {

TFileFault FaultOfErrno(int error) {
    switch (error) {
        case ENOENT:
            return TFileFault::NotFound;
        case EEXIST:
            return TFileFault::AlreadyExists;
        case EACCES:
            return TFileFault::AccessDenied;
        case ENOSPC:
            return TFileFault::DiskFull;
        case ENAMETOOLONG:
            return TFileFault::PathTooLong;
        default:
            return TFileFault::Other;
    }
}

}  // namespace

// A successful run-time call need not reset these, so an old _doserrno could pass for the new
// failure's code.
void ClearRunTimeFault() {
    errno = 0;
    _doserrno = 0;
}

void NoteRunTimeFault() {
    const int error = errno;
    const unsigned long code = _doserrno;
    // A short write on a full disk keeps no system code.
    if (code != 0 && error != ENOSPC) {
        NoteSystemFault(code);
        return;
    }
    // ENOSPC gives DiskFull with code 0 here, even when _doserrno is set.
    NoteFileFault(FaultOfErrno(error), 0);
}

void NotePathTooLong() {
    NoteFileFault(TFileFault::PathTooLong, 0);
}
