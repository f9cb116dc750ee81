// Entry of every test program, native and under Wine: the module-wide
// objects live for the run.
#include <gtest/gtest.h>

#include "core/ModuleObjects.h"

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    StartModuleObjects();
    int result = RUN_ALL_TESTS();
    StopModuleObjects();
    return result;
}
