// Export UpdateLudobox: the content update, ending with the rescue of the
// user's files. The callback may be null.
#include "updater/UpdateLudobox.h"
#include "installer/Exports.h"
#include "installer/RescueUserFiles.h"

extern "C" void LB_STDCALL UpdateLudobox(ProgressCallback callback) {
    RunContentUpdate(callback, RescueUserFiles);
}
