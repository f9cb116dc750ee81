/*
 * Both overloads pass RescueUserFiles to RunContentUpdate, so neither can run without the rescue
 * step.
 */
#include "installer/ContentUpdate.h"

#include "installer/RescueUserFiles.h"
#include "updater/UpdateLudobox.h"

void LUDOBOX_STDCALL UpdateContent(LbProgressCallback callback) {
    RunContentUpdate(callback, RescueUserFiles);
}

// Taking a reference ensures the address passed on is never null.
void UpdateContent(LbProgressCallback callback, TTitlesLeft& left) {
    RunContentUpdate(callback, RescueUserFiles, &left);
}
