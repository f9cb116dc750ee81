// UpdateLudobox of LbInstaller.dll, the DLL next to this program, as one run
// of a child process that pauses in its progress callback:
//
//   paused_update_child.exe REGISTRY_KEY PAUSE_AT PAUSED_EVENT GO_EVENT
//
// REGISTRY_KEY (below the real HKEY_CURRENT_USER) stands in for
// HKEY_CURRENT_USER during the run, as the tests' registry sandbox does for
// the test process. Before the PAUSE_AT-th title (from 1), the callback sets
// the named event PAUSED_EVENT and waits until the named event GO_EVENT is
// set; then the run goes on to its end. Exit codes: 0 the update ran to its
// end, 2 usage, 3 no such key, 4 no DLL or no export, 5 an event cannot be
// opened, 6 the go never came.
#include <windows.h>

#include <cstdlib>

#include "ludobox/LbInstaller.h"

namespace {

const DWORD kLongestPause = 600000;

long g_pauseAt = 0;
long g_reports = 0;
HANDLE g_paused = nullptr;
HANDLE g_go = nullptr;

void LUDOBOX_STDCALL PausingProgress(const char*) {
    if (++g_reports != g_pauseAt)
        return;
    SetEvent(g_paused);
    if (WaitForSingleObject(g_go, kLongestPause) != WAIT_OBJECT_0)
        ExitProcess(6);
}

bool RedirectCurrentUser(const char* keyPath) {
    HKEY scratch = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, keyPath, 0, KEY_ALL_ACCESS, &scratch) != ERROR_SUCCESS)
        return false;
    return RegOverridePredefKey(HKEY_CURRENT_USER, scratch) == ERROR_SUCCESS;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 5)
        return 2;
    if (!RedirectCurrentUser(argv[1]))
        return 3;
    g_pauseAt = std::strtol(argv[2], nullptr, 10);
    g_paused = OpenEventA(EVENT_MODIFY_STATE, FALSE, argv[3]);
    g_go = OpenEventA(SYNCHRONIZE, FALSE, argv[4]);
    if (g_paused == nullptr || g_go == nullptr)
        return 5;
    HMODULE module = LoadLibraryA("LbInstaller.dll");
    if (module == nullptr)
        return 4;
    const LbUpdateLudoboxFunction update = reinterpret_cast<LbUpdateLudoboxFunction>(
        reinterpret_cast<void*>(GetProcAddress(module, "UpdateLudobox")));
    if (update == nullptr)
        return 4;
    update(PausingProgress);
    FreeLibrary(module);
    RegOverridePredefKey(HKEY_CURRENT_USER, nullptr);
    return 0;
}
