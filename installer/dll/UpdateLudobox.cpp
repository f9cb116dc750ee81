// Export UpdateLudobox: the content update, ending with the rescue of the
// user's files. The callback may be null. It pumps no message of its own: the
// callback is all it calls back. A call made while DoInstall or another
// UpdateLudobox of this module runs, or while another process runs either on
// this session's catalogue or on the recorded library folder, returns at once
// (installer/ExclusiveRun.h).
#include "core/Allocation.h"
#include "core/ProductRecords.h"
#include "core/String.h"
#include "installer/ContentUpdate.h"
#include "installer/ExclusiveRun.h"
#include "ludobox/LbInstaller.h"

extern "C" void LUDOBOX_STDCALL UpdateLudobox(LbProgressCallback callback) {
    const TExclusiveRun run;
    if (!run.Holds())
        return;
    // The library folder the update will read. None recorded: the update
    // returns at once. A record that could not be read for want of memory
    // names no lock: nothing is done, and the next run does it.
    ForgetAllocationFailures();
    TString libraryFolder;
    GetLibraryFolder(libraryFolder);
    if (AllocationFailures() > 0)
        return;
    const TLibraryLock library(libraryFolder.CStr());
    if (library.Holds())
        UpdateContent(callback);
}
