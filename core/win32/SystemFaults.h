// The system's error codes as the file layer's faults (core/FileFault.h), for
// the layer's own sources only: nothing outside core/win32 sees a Win32 code.
#pragma once

#include <windows.h>

#include "core/FileFault.h"

// The kind of fault a Win32 error code stands for.
TFileFault FaultOfSystemError(DWORD error);

// Notes the fault of a Win32 error code as the layer's last one.
void NoteSystemFault(DWORD error);

// Forgets what the C run-time kept of its last failure: called before a
// run-time call whose failure the layer notes.
void ClearRunTimeFault();
// Notes the fault of the C run-time call that just failed, from the system
// code it kept (_doserrno), or from errno where it kept none.
void NoteRunTimeFault();

// A path that does not fit a path buffer, or the invalid string's text: no
// call is made for it.
void NotePathTooLong();
