#include "installer/InstallRun.h"

#include <cstring>
#include <new>

#include "core/Files.h"
#include "core/FolderIdentity.h"
#include "installer/ExclusiveRun.h"
#include "installer/InstallRecords.h"
#include "installer/SetupVariables.h"
#include "installer/win32/MessagePump.h"
#include "installer/win32/StatusWindow.h"
#include "updater/MovieActionCount.h"

TStatusWindow* currentStatusWindow = nullptr;

namespace {

const char kFolderVariable[] = "MAINDIR";
const char kVersionVariable[] = "LBVERSION";

// The install folder as Windows resolves it (ResolveFolderPath), ending in a
// backslash: however the setup program spelled it, the record names the folder
// one way, so that every later comparison with it is one of identities. False
// when the setup program gave none (an empty folder would put the library at
// the root of the current drive), or when the folder is not a full path free
// of device names (a relative one would later be read against the current
// folder of whichever program reads the record), or does not fit the buffer.
bool ReadInstallFolder(const SetupParams* block, char* folder) {
    LookupVariable(block, kFolderVariable, folder);
    if (folder[0] == '\0')
        return false;
    static_assert(LB_SETUP_VALUE_BUFFER_SIZE == kPathBufferSize, "one path buffer size");
    char resolved[kPathBufferSize];
    if (!ResolveFolderPathInto(folder, resolved))
        return false;
    std::memcpy(folder, resolved, std::strlen(resolved) + 1);
    return true;
}

TStatusWindow* ShowStatusWindow(HWND__* setupWindow, int steps) {
    return new (std::nothrow) TStatusWindow(setupWindow, steps);
}

// From the count to the window's end, the setup program's messages keep
// flowing: one is pumped every few calls, besides the window's own pumping.
void RunUpdateBehindStatusWindow(HWND__* setupWindow, LbUpdateLudoboxFunction update) {
    const TPumpedRun pumped;
    int steps = CountTitles();
    TStatusWindow* window = ShowStatusWindow(setupWindow, steps);
    currentStatusWindow = window;
    if (update != nullptr) {
        update(ReportProgress);
    }
    currentStatusWindow = nullptr;
    delete window;
}

}  // namespace

int CountTitles() {
    TCountMovieAction counter;
    counter.Walk(nullptr, nullptr);
    return counter.count;
}

void LUDOBOX_STDCALL ReportProgress(const char* text) {
    if (currentStatusWindow != nullptr) {
        currentStatusWindow->Report(text);
    }
}

void RunInstall(const SetupParams* block, LbUpdateLudoboxFunction update) {
    if (block == nullptr || block->runFlag == 0) {
        return;
    }
    char folder[LB_SETUP_VALUE_BUFFER_SIZE];
    if (!ReadInstallFolder(block, folder)) {
        return;
    }
    // Held from before the records to the end of the update: a setup program
    // of another user installing into the same folder finds it taken.
    const TLibraryLock library(folder);
    if (!library.Holds()) {
        return;
    }
    char version[LB_SETUP_VALUE_BUFFER_SIZE];
    LookupVariable(block, kVersionVariable, version);
    RecordInstall(folder, version);
    RunUpdateBehindStatusWindow(block->setupWindow, update);
}
