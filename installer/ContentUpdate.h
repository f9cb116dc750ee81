// The content update with the rescue of the user's files at its end: what
// the export UpdateLudobox runs, and what DoInstall runs behind its progress
// window. Neither export's guard is here (installer/ExclusiveRun.h): the
// install, which holds the run already, calls it as it is.
#pragma once

#include "ludobox/LbInstaller.h"

void LUDOBOX_STDCALL UpdateContent(LbProgressCallback callback);
