// LB_FILE_FAULT_POINT(): marks every operation that changes the disk or the
// registry (a key made, a value written, a key deleted). It compiles to nothing unless
// LB_FILE_FAULTS is defined, which only a test build does. With it defined, the environment
// variable LB_FAULT_AT = k ends the process at once (exit code 99) on the k-th marked operation,
// before that operation touches the disk, so a test can see what an interrupted run leaves.
#pragma once

#ifdef LB_FILE_FAULTS

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace FileFaults {

const UINT kExitCode = 99;

// The steps still allowed before the k-th that the environment variable
// names (counted from 1); negative when it names none.
inline long StepsBeforeFault(const char* variable) {
    const char* text = std::getenv(variable);
    const long at = text != nullptr ? std::strtol(text, nullptr, 10) : 0;
    return at > 0 ? at - 1 : -1L;
}

// Operations still allowed before the fault; negative when no fault is asked for.
inline long& OperationsBeforeFault() {
    static long left = StepsBeforeFault("LB_FAULT_AT");
    return left;
}

// Marked operations passed so far.
inline long& OperationsPassed() {
    static long passed = 0;
    return passed;
}

inline void CountOperation() {
    ++OperationsPassed();
    long& left = OperationsBeforeFault();
    if (left < 0)
        return;
    if (left == 0)
        TerminateProcess(GetCurrentProcess(), kExitCode);
    --left;
}

// LB_FAULT_IN_COPY = n: the n-th step of the moves across volumes ends the
// process (exit code 99), as LB_FAULT_AT does. Each such move has three
// steps: the copy beside the target, its rename into place (the copy is then
// first cut to half its length, as a kill inside the copy leaves it), and the
// deletion of the source. `partial` names the copy at its rename, else null.
inline void CutToHalf(const char* path) {
    SetFileAttributesA(path, FILE_ATTRIBUTE_NORMAL);
    HANDLE file = CreateFileA(path, GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return;
    const DWORD length = GetFileSize(file, nullptr);
    if (length != INVALID_FILE_SIZE) {
        SetFilePointer(file, static_cast<LONG>(length / 2), nullptr, FILE_BEGIN);
        SetEndOfFile(file);
    }
    CloseHandle(file);
}

inline void CountCopyStep(const char* partial) {
    static long left = StepsBeforeFault("LB_FAULT_IN_COPY");
    if (left < 0)
        return;
    if (left-- > 0)
        return;
    if (partial != nullptr)
        CutToHalf(partial);
    TerminateProcess(GetCurrentProcess(), kExitCode);
}

// LB_COMMIT_FILE = path: each commit of a file to the disk writes that
// file's committed length there, so that a test can model a power cut, which
// keeps what was committed and may lose any part of what came after.
inline void NoteCommit(std::FILE* file) {
    const char* notePath = std::getenv("LB_COMMIT_FILE");
    if (notePath == nullptr || *notePath == '\0')
        return;
    const long length = std::ftell(file);
    if (std::FILE* note = std::fopen(notePath, "w")) {
        std::fprintf(note, "%ld\n", length);
        std::fclose(note);
    }
}

// LB_FAIL_APPEND_AT = k: the k-th append to an open file (the journal's
// records) fails as on a full disk, and the process goes on: a test sees what
// the update does with a record it could not keep.
inline bool AppendFails() {
    static long left = StepsBeforeFault("LB_FAIL_APPEND_AT");
    if (left < 0)
        return false;
    return left-- == 0;
}

// True when the environment variable holds a text that the path holds
// (letter case counts).
inline bool PathHoldsTextOf(const char* variable, const char* path) {
    const char* text = std::getenv(variable);
    return text != nullptr && *text != '\0' && path != nullptr &&
           std::strstr(path, text) != nullptr;
}

// LB_FAIL_WRITES_TO = text: a file opened for writing whose path holds the
// text (letter case counts) is made, but every write to it fails, as on a
// full disk.
inline bool WritesFailFor(const char* path) {
    return PathHoldsTextOf("LB_FAIL_WRITES_TO", path);
}

// LB_FAIL_FOLDER_RENAMES_OF = text: a rename of a whole folder whose path
// holds the text (letter case counts) fails and moves nothing, as Windows
// refuses it while another program holds a file in that folder open (Wine
// renames the folder all the same); the process goes on.
inline bool FolderRenameFails(const char* path) {
    return PathHoldsTextOf("LB_FAIL_FOLDER_RENAMES_OF", path);
}

// LB_FAIL_FILE_MOVES_FROM = text: a move of a file whose path holds the text
// (letter case counts) fails and moves nothing, as Windows refuses it while
// another program holds the file open; the process goes on.
inline bool FileMoveFails(const char* path) {
    return PathHoldsTextOf("LB_FAIL_FILE_MOVES_FROM", path);
}

// LB_DENY_ACCESS_TO = text: a path that holds the text (letter case counts)
// is refused as Windows refuses a file or folder it denies this user
// (ERROR_ACCESS_DENIED): every look at it, and every operation of the layer
// on it, fails so, and the process goes on.
inline bool AccessDenied(const char* path) {
    return PathHoldsTextOf("LB_DENY_ACCESS_TO", path);
}

// The file made, and opened so that writes to it fail.
inline std::FILE* OpenRefusingWrites(const char* path) {
    std::FILE* made = std::fopen(path, "wb");
    if (made == nullptr)
        return nullptr;
    std::fclose(made);
    return std::fopen(path, "rb");
}

}  // namespace FileFaults

#define LB_FILE_FAULT_POINT() ::FileFaults::CountOperation()
#define LB_FILE_COMMIT_POINT(file) ::FileFaults::NoteCommit(file)
#define LB_FILE_COPY_STEP(partial) ::FileFaults::CountCopyStep(partial)
#define LB_FILE_APPEND_FAILS() ::FileFaults::AppendFails()
#define LB_FILE_WRITES_FAIL_FOR(path) ::FileFaults::WritesFailFor(path)
#define LB_FILE_FOLDER_RENAME_FAILS(path) ::FileFaults::FolderRenameFails(path)
#define LB_FILE_MOVE_FAILS(path) ::FileFaults::FileMoveFails(path)
#define LB_FILE_OPEN_REFUSING_WRITES(path) ::FileFaults::OpenRefusingWrites(path)
#define LB_FILE_ACCESS_DENIED(path) ::FileFaults::AccessDenied(path)

#else

#define LB_FILE_FAULT_POINT() ((void)0)
#define LB_FILE_COMMIT_POINT(file) ((void)0)
#define LB_FILE_COPY_STEP(partial) ((void)0)
#define LB_FILE_APPEND_FAILS() false
#define LB_FILE_WRITES_FAIL_FOR(path) false
#define LB_FILE_FOLDER_RENAME_FAILS(path) false
#define LB_FILE_MOVE_FAILS(path) false
#define LB_FILE_OPEN_REFUSING_WRITES(path) nullptr
#define LB_FILE_ACCESS_DENIED(path) false

#endif
