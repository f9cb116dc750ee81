// Export GetSaveModuleFuncs: the module's table with the address of the save
// entry, filled on the first call and kept as long as the module is loaded.
#include "save/SaveEntry.h"
#include "save/SaveModuleFuncs.h"

namespace {

SaveModuleFuncs g_saveModuleFuncs = {0, 0, 0, nullptr};

}  // namespace

extern "C" SaveModuleFuncs* LUDOBOX_CDECL GetSaveModuleFuncs() {
    if (g_saveModuleFuncs.save == nullptr) {
        g_saveModuleFuncs.size = sizeof g_saveModuleFuncs;
        g_saveModuleFuncs.version = kSaveModuleVersion;
        g_saveModuleFuncs.reserved = 0;
        g_saveModuleFuncs.save = SaveEntry;
    }
    return &g_saveModuleFuncs;
}
