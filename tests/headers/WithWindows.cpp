// Both public headers in one file after <windows.h>, as a host includes them:
// they agree with each other and with the platform's types.
#include <windows.h>

#include <type_traits>

#include "ludobox/LbInstaller.h"
#include "ludobox/LbSave.h"

static_assert(std::is_same<decltype(SetupParams::setupWindow), HWND>::value,
              "the setup window is an HWND");
static_assert(std::is_same<decltype(&DoInstall), LbDoInstallFunction>::value,
              "DoInstall has its GetProcAddress type");
static_assert(std::is_same<decltype(&DoUninstall), LbDoUninstallFunction>::value,
              "DoUninstall has its GetProcAddress type");
static_assert(std::is_same<decltype(&UpdateLudobox), LbUpdateLudoboxFunction>::value,
              "UpdateLudobox has its GetProcAddress type");
static_assert(std::is_same<decltype(&GetSaveModuleFuncs), LbGetSaveModuleFuncsFunction>::value,
              "GetSaveModuleFuncs has its GetProcAddress type");
static_assert(sizeof(LbHostContext) == sizeof(void*), "the context is pointer-sized");
