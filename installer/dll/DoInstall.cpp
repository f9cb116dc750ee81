// Export DoInstall: records the install, then runs the content update behind a
// progress window over the setup program's window. Always returns 0.
#include "installer/InstallRun.h"
#include "ludobox/LbInstaller.h"

extern "C" int LUDOBOX_STDCALL DoInstall(SetupParams* block) {
    RunInstall(block, UpdateLudobox);
    return 0;
}
