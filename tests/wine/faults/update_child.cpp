// The content update with the rescue step as one run of a child process, over
// the file layer with armed fault points (LB_FAULT_AT=k ends the process with
// exit code 99 on the k-th disk-changing file operation).
//
//   update_child.exe REGISTRY_KEY
//
// REGISTRY_KEY (below the real HKEY_CURRENT_USER) stands in for
// HKEY_CURRENT_USER during the run, as the tests' registry sandbox does for
// the test process. Exit codes: 0 the update ran to its end, 2 usage, 3 no
// such key. With LB_FAULT_COUNT_FILE set, a run that ends normally writes the
// number of fault points it passed into that file.
//
// Out of memory: LB_REFUSE_ALLOCATION=n refuses the n-th allocation the update
// asks for (counted from 1), and with LB_REFUSE_STICKY=1 every later one too.
// LB_ALLOCATION_COUNT_FILE receives the number of allocations the run asked
// for.
#include <windows.h>

#include <cstdio>
#include <cstdlib>

#include "core/Allocation.h"
#include "core/ModuleObjects.h"
#include "core/win32/FileFaults.h"
#include "installer/RescueUserFiles.h"
#include "updater/UpdateLudobox.h"

namespace {

void ArmAllocationRefusal() {
    AllocationFaults::Reset();
    const char* at = std::getenv("LB_REFUSE_ALLOCATION");
    const long refused = at != nullptr ? std::strtol(at, nullptr, 10) : 0;
    if (refused <= 0)
        return;
    const char* sticky = std::getenv("LB_REFUSE_STICKY");
    AllocationFaults::FailAfter(refused - 1, sticky != nullptr && *sticky == '1');
}

void WriteCount(const char* variable, long count) {
    const char* path = std::getenv(variable);
    if (path == nullptr)
        return;
    if (std::FILE* file = std::fopen(path, "w")) {
        std::fprintf(file, "%ld\n", count);
        std::fclose(file);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2)
        return 2;
    HKEY scratch = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, argv[1], 0, KEY_ALL_ACCESS, &scratch) != ERROR_SUCCESS)
        return 3;
    if (RegOverridePredefKey(HKEY_CURRENT_USER, scratch) != ERROR_SUCCESS) {
        RegCloseKey(scratch);
        return 3;
    }
    StartModuleObjects();
    ArmAllocationRefusal();
    RunContentUpdate(nullptr, RescueUserFiles);
    const long allocations = AllocationFaults::Asked();
    AllocationFaults::Reset();
    StopModuleObjects();
    RegOverridePredefKey(HKEY_CURRENT_USER, nullptr);
    RegCloseKey(scratch);
    WriteCount("LB_ALLOCATION_COUNT_FILE", allocations);
    if (const char* countFile = std::getenv("LB_FAULT_COUNT_FILE")) {
        if (std::FILE* file = std::fopen(countFile, "w")) {
            std::fprintf(file, "%ld\n", FileFaults::OperationsPassed());
            std::fclose(file);
        }
    }
    return 0;
}
