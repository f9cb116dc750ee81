// Export DoInstall: records the install, then runs the content update behind a
// progress window over the setup program's window. Always returns 0.
#include "installer/Exports.h"
#include "installer/InstallRun.h"

extern "C" int LB_STDCALL DoInstall(SetupParams* block) {
    RunInstall(block, UpdateLudobox);
    return 0;
}
