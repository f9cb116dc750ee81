// Export UpdateLudobox: the content update, ending with the rescue of the
// user's files. The callback may be null.
#include "updater/UpdateLudobox.h"
#include "installer/RescueUserFiles.h"
#include "ludobox/LbInstaller.h"

extern "C" void LUDOBOX_STDCALL UpdateLudobox(LbProgressCallback callback) {
    RunContentUpdate(callback, RescueUserFiles);
}
