// Export DoInstall: records the install, then runs the content update behind a
// progress window over the setup program's window, keeping the setup
// program's messages flowing. Always returns 0. A call made while DoInstall or
// UpdateLudobox of this module runs, or while another process runs either on
// this session's catalogue or on the install folder, returns at once
// (installer/ExclusiveRun.h).
#include "installer/ContentUpdate.h"
#include "installer/ExclusiveRun.h"
#include "installer/InstallRun.h"
#include "ludobox/LbInstaller.h"

extern "C" int LUDOBOX_STDCALL DoInstall(SetupParams* block) {
    const TExclusiveRun run;
    if (run.Holds())
        RunInstall(block, UpdateContent);
    return 0;
}
