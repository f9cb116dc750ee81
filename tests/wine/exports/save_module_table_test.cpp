// LbSave.dll as the browser player sees it: one export, its table, and a
// save entry with the standard calling convention.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdint>
#include <string>

#include "save/SaveModuleFuncs.h"
#include "tests/wine/support/RegistrySandbox.h"
#include "tests/wine/support/StdcallProbe.h"
#include "tests/wine/support/TempFolder.h"

namespace {

class SaveModuleTest : public testing::Test {
protected:
    void SetUp() override {
        module = LoadLibraryA("LbSave.dll");
        ASSERT_NE(module, nullptr);
        getFuncs = reinterpret_cast<GetSaveModuleFuncsFunction>(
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
        return region.AllocationBase == reinterpret_cast<void*>(module);
    }

    HMODULE module = nullptr;
    GetSaveModuleFuncsFunction getFuncs = nullptr;
};

TEST_F(SaveModuleTest, TableIsFilledOnceAndStaysAtOneAddress) {
    SaveModuleFuncs* first = getFuncs();
    SaveModuleFuncs* second = getFuncs();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, second);
    EXPECT_TRUE(InModule(first));
    EXPECT_EQ(first->size, sizeof(SaveModuleFuncs));
#if defined(_WIN32) && !defined(_WIN64)
    EXPECT_EQ(first->size, 16u);
#endif
    EXPECT_EQ(first->version, 1u);
    EXPECT_EQ(first->reserved, 0u);
    ASSERT_NE(first->save, nullptr);
    EXPECT_TRUE(InModule(reinterpret_cast<const void*>(first->save)));
}

TEST_F(SaveModuleTest, ExportsOnlyThePlainName) {
    EXPECT_EQ(GetProcAddress(module, "GetSaveModuleFuncs@0"), nullptr);
    EXPECT_EQ(GetProcAddress(module, "SaveEntry"), nullptr);
}

// A player with no movie: the save stops after its first question.
int g_countCalls = 0;
int g_otherCalls = 0;
HostContext g_seenContext = 0;

std::int32_t LB_STDCALL NoMovies(HostContext context) {
    ++g_countCalls;
    g_seenContext = context;
    return 0;
}
std::int32_t LB_STDCALL Unexpected0(HostContext) {
    ++g_otherCalls;
    return 0;
}
std::int32_t LB_STDCALL UnexpectedText(HostContext, char*, std::int32_t) {
    ++g_otherCalls;
    return 0;
}
std::int32_t LB_STDCALL UnexpectedIndexed(HostContext, std::int32_t, char*, std::int32_t) {
    ++g_otherCalls;
    return 0;
}
std::int32_t LB_STDCALL UnexpectedIcon(HostContext, const char*) {
    ++g_otherCalls;
    return 0;
}
std::int32_t LB_STDCALL UnexpectedWrite(HostContext, const char*, const char*) {
    ++g_otherCalls;
    return 0;
}

TEST_F(SaveModuleTest, SaveEntryTakesTheStandardConvention) {
    RegistrySandbox registry;
    TempFolder library;
    registry.SetDefaultValue("Software\\Orvenna\\ludoboxdirectory", library.Path());
    SaveHostFuncs host = {{0, 0, 0},       UnexpectedText,   UnexpectedText,    UnexpectedIcon,
                          UnexpectedWrite, Unexpected0,      UnexpectedIndexed, Unexpected0,
                          NoMovies,        UnexpectedIndexed};
    const std::uintptr_t arguments[] = {reinterpret_cast<std::uintptr_t>(&host), 0x1234};
    const StackMeasuredCall call =
        CallAndMeasureStack(reinterpret_cast<const void*>(getFuncs()->save), arguments, 2);
    EXPECT_EQ(call.stackDrift, 0);
    EXPECT_EQ(g_countCalls, 1);
    EXPECT_EQ(g_otherCalls, 0);
    EXPECT_EQ(g_seenContext, static_cast<HostContext>(0x1234));
    EXPECT_TRUE(library.IsFolder("staging"));
}

}  // namespace
