// The entry point of both DLLs. The module-wide objects are made here, in their
// fixed order, and destroyed here in the reverse order, explicitly, rather than
// in the C++ run-time's unspecified order across files.
#include <windows.h>

#include "core/ModuleObjects.h"

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID /*reserved*/) {
    switch (reason) {
        case DLL_PROCESS_ATTACH:
            DisableThreadLibraryCalls(instance);
            StartModuleObjects();
            break;
        case DLL_PROCESS_DETACH:
            StopModuleObjects();
            break;
        default:
            break;
    }
    return TRUE;
}
