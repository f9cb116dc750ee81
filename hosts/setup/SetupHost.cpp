// The reference setup host. It plays the library's setup program towards
// LbInstaller.dll: it opens its own window, registers the common controls'
// progress bar class, builds the setup parameter block from its options and
// calls one export.
//
//   setup_host install [--maindir DIR] [--version TEXT] [--run N] [--dll PATH]
//                      [--pump-delay-ms N]
//   setup_host uninstall [--dll PATH]
//   setup_host update [--dll PATH]        (UpdateLudobox, printing each title)
#include <windows.h>

#include <commctrl.h>  // after windows.h, whose types it uses

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "hosts/setup/SetupBlock.h"
#include "ludobox/LbInstaller.h"

namespace {

struct Options {
    std::string command;
    std::string dll = "LbInstaller.dll";
    std::string maindir;
    std::string version;
    bool hasMaindir = false;
    bool hasVersion = false;
    unsigned run = 1;
    unsigned pumpDelayMs = 0;  // sleep per timer tick of the setup window
};

// With --pump-delay-ms, the setup window keeps a timer whose every tick
// sleeps that long. The ticks reach the window only through the installer's
// message pumping, so each title of the update takes about that much longer:
// time enough to look at the progress window.
const UINT_PTR kSlowDownTimer = 1;
unsigned g_pumpDelayMs = 0;

int Usage() {
    std::fprintf(
        stderr,
        "usage: setup_host install [--maindir DIR] [--version TEXT] [--run N] [--dll PATH]\n"
        "                          [--pump-delay-ms N]\n"
        "       setup_host uninstall [--dll PATH]\n"
        "       setup_host update [--dll PATH]\n");
    return 2;
}

bool ParseOptions(int argc, char** argv, Options& options) {
    if (argc < 2) {
        return false;
    }
    options.command = argv[1];
    for (int i = 2; i < argc; ++i) {
        std::string option = argv[i];
        if (i + 1 >= argc) {
            return false;
        }
        std::string value = argv[++i];
        if (option == "--maindir") {
            options.maindir = value;
            options.hasMaindir = true;
        } else if (option == "--version") {
            options.version = value;
            options.hasVersion = true;
        } else if (option == "--run") {
            options.run = static_cast<unsigned>(std::strtoul(value.c_str(), nullptr, 10));
        } else if (option == "--pump-delay-ms") {
            options.pumpDelayMs = static_cast<unsigned>(std::strtoul(value.c_str(), nullptr, 10));
        } else if (option == "--dll") {
            options.dll = value;
        } else {
            return false;
        }
    }
    return options.command == "install" || options.command == "uninstall" ||
           options.command == "update";
}

LRESULT CALLBACK SetupWindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_TIMER && wParam == kSlowDownTimer) {
        Sleep(g_pumpDelayMs);
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

HWND OpenSetupWindow() {
    INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_PROGRESS_CLASS};
    InitCommonControlsEx(&controls);
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = SetupWindowProcedure;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.hbrBackground =
        reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_APPWORKSPACE + 1));
    windowClass.lpszClassName = "LudoboxSetupHost";
    RegisterClassA(&windowClass);
    return CreateWindowExA(0, "LudoboxSetupHost", "Ludobox Setup", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                           100, 100, 640, 480, nullptr, nullptr, windowClass.hInstance, nullptr);
}

void LUDOBOX_STDCALL PrintTitle(const char* text) {
    std::printf("  updating %s\n", text);
    std::fflush(stdout);
}

// The export's address as a plain pointer, cast to its own type by the caller.
void* Export(HMODULE module, const char* name) {
    void* function = reinterpret_cast<void*>(GetProcAddress(module, name));
    if (function == nullptr) {
        std::fprintf(stderr, "setup_host: %s does not export %s\n", "LbInstaller.dll", name);
    }
    return function;
}

int RunInstall(HMODULE module, const Options& options) {
    auto doInstall = reinterpret_cast<LbDoInstallFunction>(Export(module, "DoInstall"));
    if (doInstall == nullptr) {
        return 1;
    }
    SetupBlock block(64, 512);
    block.AddVariable("%SRCDIR%", "D:\\");
    if (options.hasMaindir) {
        block.AddVariable("%MAINDIR%", options.maindir);
    }
    if (options.hasVersion) {
        block.AddVariable("%LBVERSION%", options.version);
    }
    block.SetRunFlag(options.run);
    HWND window = OpenSetupWindow();
    block.SetWindow(window);
    if (options.pumpDelayMs > 0) {
        g_pumpDelayMs = options.pumpDelayMs;
        SetTimer(window, kSlowDownTimer, USER_TIMER_MINIMUM, nullptr);
    }
    std::printf("setup_host: DoInstall (run flag %u)\n", options.run);
    std::fflush(stdout);
    int result = doInstall(block.Params());
    std::printf("setup_host: DoInstall returned %d\n", result);
    DestroyWindow(window);
    return 0;
}

int RunUninstall(HMODULE module) {
    auto doUninstall = reinterpret_cast<LbDoUninstallFunction>(Export(module, "DoUninstall"));
    if (doUninstall == nullptr) {
        return 1;
    }
    SetupBlock block(64, 512);
    std::printf("setup_host: DoUninstall\n");
    int result = doUninstall(block.Params());
    std::printf("setup_host: DoUninstall returned %d\n", result);
    return 0;
}

int RunUpdate(HMODULE module) {
    auto update = reinterpret_cast<LbUpdateLudoboxFunction>(Export(module, "UpdateLudobox"));
    if (update == nullptr) {
        return 1;
    }
    std::printf("setup_host: UpdateLudobox\n");
    update(PrintTitle);
    std::printf("setup_host: UpdateLudobox returned\n");
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!ParseOptions(argc, argv, options)) {
        return Usage();
    }
    HMODULE module = LoadLibraryA(options.dll.c_str());
    if (module == nullptr) {
        std::fprintf(stderr, "setup_host: cannot load %s\n", options.dll.c_str());
        return 1;
    }
    int status = 0;
    if (options.command == "install") {
        status = RunInstall(module, options);
    } else if (options.command == "uninstall") {
        status = RunUninstall(module);
    } else {
        status = RunUpdate(module);
    }
    FreeLibrary(module);
    return status;
}
