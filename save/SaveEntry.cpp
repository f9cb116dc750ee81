#include "save/SaveEntry.h"

#include "core/Allocation.h"
#include "core/Files.h"
#include "core/ProductRecords.h"
#include "core/RegKey.h"
#include "core/String.h"
#include "save/LbSave.h"
#include "save/SaveAppLaunch.h"
#include "save/TickCount.h"
#include "save/TitleFolder.h"

namespace {

// Writes the title; true when it was opened and written, and metadata.txt
// was written, flushed and closed whole (a full disk fails the save). The
// TLbSave is gone (metadata.txt closed) when this returns.
bool WriteTitleFolder(const SaveHostFuncs* host, LbHostContext hostContext, const char* folder) {
    TLbSave title(host, hostContext, TString(folder));
    return title.Open() && title.WriteTitle() && title.CloseMetadata();
}

}  // namespace

bool SaveTitleAt(const SaveHostFuncs* host, LbHostContext hostContext, std::uint32_t tick) {
    if (host == nullptr)
        return false;
    ForgetAllocationFailures();
    char tickText[kTickTextSize];
    FormatTickText(tick, tickText);
    TString libraryFolder;
    GetLibraryFolder(libraryFolder);
    char titleFolder[kPathBufferSize];
    if (!ClaimTitleFolder(titleFolder, libraryFolder, tickText))
        return false;
    if (!WriteTitleFolder(host, hostContext, titleFolder))
        return false;
    // A title written without all of its texts is a failed save: the save
    // application would take it over as it is.
    if (AllocationFailures() != 0)
        return false;
    LaunchSaveApp();
    return true;
}

void LUDOBOX_STDCALL SaveEntry(const SaveHostFuncs* host, LbHostContext hostContext) {
    SaveTitleAt(host, hostContext, CurrentTickCount());
}
