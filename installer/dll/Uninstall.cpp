// Export DoUninstall: forgets the two install records. The block is not read.
#include "installer/Exports.h"
#include "installer/InstallRecords.h"

extern "C" int LB_STDCALL DoUninstall(SetupParams* /*block*/) {
    ForgetInstall();
    return 0;
}
