// Why an operation of the file-system layer (core/Files.h) failed: the kind
// of fault, kept by the layer as the last one it met, so that a caller can
// tell the user what stopped it (a file held by another program, a full
// disk) without the layer passing on the system's error codes. Nothing here
// allocates.
#pragma once

enum class TFileFault {
    None,           // no operation of the layer has failed yet
    NotFound,       // nothing at the path, or no folder to hold it
    AlreadyExists,  // something is at the target already
    Held,           // another program holds the file (a sharing or lock violation)
    AccessDenied,   // the system refuses the access
    DiskFull,       // no room left on the volume
    Unreachable,    // the drive, share or link target does not answer, or is gone
    PathTooLong,    // the path does not fit a path buffer, or could not be made
    Other,          // any other failure of the disk or the system
};

// The fault of the last operation of the layer that failed; an operation that
// succeeds leaves it as it was. Read it right after the failure it explains:
// the next failure replaces it. A look at a path (LookAt) sets it only when it
// cannot tell.
TFileFault LastFileFault();
// The system's own code for it (a Win32 error), 0 when there is none: for the
// log, never for a decision.
unsigned long LastFileFaultCode();

// The fault in a few plain words, for the log: "held by another program",
// "access denied", "the disk is full", ...
const char* FileFaultWords(TFileFault fault);

// For the layer itself, and for tests: records the fault of a failure.
void NoteFileFault(TFileFault fault, unsigned long systemCode);
