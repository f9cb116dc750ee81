// Export UpdateLudobox: the content update, ending with the rescue of the
// user's files. The callback may be null. It pumps no message of its own: the
// callback is all it calls back. A call made while DoInstall or another
// UpdateLudobox of this module runs returns at once.
#include "installer/ContentUpdate.h"
#include "installer/ExclusiveRun.h"
#include "ludobox/LbInstaller.h"

extern "C" void LUDOBOX_STDCALL UpdateLudobox(LbProgressCallback callback) {
    const TExclusiveRun run;
    if (run.Holds())
        UpdateContent(callback);
}
