// The setup program's parameter block, as the setup program lays it out. The
// module reads only the named fields and never writes to the block. In the
// 32-bit build the offsets are fixed; the 64-bit test build keeps the field
// order with natural pointer widths.
#pragma once

#include <cstddef>
#include <cstdint>

struct HWND__;

struct SetupParams {
    std::uintptr_t unread0;
    HWND__* setupWindow;  // the setup program's window
    std::uintptr_t unread8;
    std::uint32_t nameWidth;      // bytes from one variable name to the next
    std::uint32_t valueWidth;     // bytes from one variable value to the next
    std::uint32_t variableCount;  // number of variables
    const char* nameTable;        // first variable name, e.g. "%MAINDIR%"
    const char* valueTable;       // first variable value
    std::uint32_t unread32[2];
    std::uint32_t runFlag;  // 0: DoInstall does nothing
};

#if defined(_WIN32) && !defined(_WIN64)
static_assert(offsetof(SetupParams, setupWindow) == 4, "setupWindow at 4");
static_assert(offsetof(SetupParams, nameWidth) == 12, "nameWidth at 12");
static_assert(offsetof(SetupParams, valueWidth) == 16, "valueWidth at 16");
static_assert(offsetof(SetupParams, variableCount) == 20, "variableCount at 20");
static_assert(offsetof(SetupParams, nameTable) == 24, "nameTable at 24");
static_assert(offsetof(SetupParams, valueTable) == 28, "valueTable at 28");
static_assert(offsetof(SetupParams, runFlag) == 40, "runFlag at 40");
#endif
