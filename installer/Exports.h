// The exports of LbInstaller.dll, for the hosts that load it. Each uses the
// standard Windows calling convention.
#pragma once

#include "core/StdCall.h"
#include "installer/SetupParams.h"

typedef void(LB_STDCALL* ProgressCallback)(const char* text);

extern "C" {
typedef int(LB_STDCALL* DoInstallFunction)(SetupParams* block);
typedef int(LB_STDCALL* DoUninstallFunction)(SetupParams* block);
typedef void(LB_STDCALL* UpdateLudoboxFunction)(ProgressCallback callback);
}
