#include "installer/ExclusiveRun.h"

#include "installer/RunLockNames.h"

namespace {

bool g_running = false;

}  // namespace

TExclusiveRun::TExclusiveRun() : holds_(false) {
    // The module's flag first: a call made during this module's own run
    // leaves at once, before the session's lock, which its thread holds.
    if (g_running || !session_.Take(kSessionRunLockName))
        return;
    g_running = true;
    holds_ = true;
}

TExclusiveRun::~TExclusiveRun() {
    // An object refused the run must not free the outer one's.
    if (holds_)
        g_running = false;
}

TLibraryLock::TLibraryLock(const char* libraryFolder) : holds_(true) {
    if (libraryFolder == nullptr || libraryFolder[0] == '\0')
        return;
    char name[kLibraryLockNameSize];
    FormatLibraryLockName(libraryFolder, name);
    holds_ = library_.Take(name);
}
