// The exports of LbInstaller.dll, as the public header declares them
// (include/ludobox/LbInstaller.h), with the names the module's own code and
// the tests use. Each uses the standard Windows calling convention.
#pragma once

#include "core/StdCall.h"
#include "ludobox/LbInstaller.h"

typedef LbProgressCallback ProgressCallback;
typedef LbDoInstallFunction DoInstallFunction;
typedef LbDoUninstallFunction DoUninstallFunction;
typedef LbUpdateLudoboxFunction UpdateLudoboxFunction;
