// Export GetSaveModuleFuncs: the module's table with the address of the save
// entry, filled on the first call and kept as long as the module is loaded.
#include "ludobox/LbSave.h"
#include "save/SaveEntry.h"

namespace {

SaveModuleFuncs g_saveModuleFuncs = {0, 0, 0, nullptr};

}  // namespace

extern "C" SaveModuleFuncs* LUDOBOX_CDECL GetSaveModuleFuncs() {
    if (g_saveModuleFuncs.save == nullptr) {
        g_saveModuleFuncs.size = sizeof g_saveModuleFuncs;
        g_saveModuleFuncs.version = LB_SAVE_MODULE_VERSION;
        g_saveModuleFuncs.reserved = 0;
        g_saveModuleFuncs.save = SaveEntry;
    }
    return &g_saveModuleFuncs;
}
