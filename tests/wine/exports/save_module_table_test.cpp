// LbSave.dll as the browser player sees it: one export and its table.
#include <gtest/gtest.h>

#include <windows.h>

#include "ludobox/LbSave.h"

namespace {

// Each test loads LbSave.dll and finds its export by name, so a missing DLL or export fails in
// SetUp. The tests then check the returned table's address and header fields. They also check that
// two other names cannot be looked up.
class SaveModuleTest : public testing::Test {
protected:
    void SetUp() override {
        module = LoadLibraryA("LbSave.dll");
        ASSERT_NE(module, nullptr);
        getFuncs = reinterpret_cast<LbGetSaveModuleFuncsFunction>(
            reinterpret_cast<void*>(GetProcAddress(module, "GetSaveModuleFuncs")));
        ASSERT_NE(getFuncs, nullptr);
    }
    void TearDown() override {
        if (module != nullptr)
            FreeLibrary(module);
    }

    // Whether the address lies in the module's image.
    bool InModule(const void* address) const {
        MEMORY_BASIC_INFORMATION region = {};
        if (VirtualQuery(address, &region, sizeof region) == 0)
            return false;
        // An image's AllocationBase is its load address, which is also its HMODULE value, so heap
        // memory gives false.
        return region.AllocationBase == reinterpret_cast<void*>(module);
    }

    HMODULE module = nullptr;
    LbGetSaveModuleFuncsFunction getFuncs = nullptr;
};

TEST_F(SaveModuleTest, TableIsFilledOnceAndStaysAtOneAddress) {
    SaveModuleFuncs* first = getFuncs();
    SaveModuleFuncs* second = getFuncs();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, second);
    EXPECT_TRUE(InModule(first));
    EXPECT_EQ(first->size, sizeof(SaveModuleFuncs));
#if defined(_WIN32) && !defined(_WIN64)
    // The literal pins the 32-bit layout, which sizeof alone would let change unnoticed.
    EXPECT_EQ(first->size, 16u);
#endif
    EXPECT_EQ(first->version, 1u);
    EXPECT_EQ(first->reserved, 0u);
    ASSERT_NE(first->save, nullptr);
    EXPECT_TRUE(InModule(reinterpret_cast<const void*>(first->save)));
}

TEST_F(SaveModuleTest, ExportsOnlyThePlainName) {
    // The stdcall-decorated form of a 32-bit function without arguments.
    EXPECT_EQ(GetProcAddress(module, "GetSaveModuleFuncs@0"), nullptr);
    EXPECT_EQ(GetProcAddress(module, "SaveEntry"), nullptr);
}

}  // namespace
