// Export DoUninstall: forgets the two install records. The block is not read.
#include "installer/InstallRecords.h"
#include "ludobox/LbInstaller.h"

extern "C" int LUDOBOX_STDCALL DoUninstall(SetupParams* /*block*/) {
    ForgetInstall();
    return 0;
}
