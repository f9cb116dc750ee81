// Every fuzz target runs with the module-wide objects in place, as the
// deliverables do between load and unload.
#include <cstdint>

#include "core/ModuleObjects.h"

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
    StartModuleObjects();
    return 0;
}
