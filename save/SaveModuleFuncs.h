// The two function tables between LbSave.dll and the browser player that loads
// it: the module's own table (GetSaveModuleFuncs) and the player's services
// (passed to the save entry). In the 32-bit build the offsets are fixed; the
// 64-bit test build keeps the field order with natural pointer widths.
// Every function uses the standard Windows calling convention.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/StdCall.h"

// The player's value for one save, handed back unchanged to every service.
typedef std::uintptr_t HostContext;

// Buffer sizes the module hands to the services that write texts.
const int kMovieUrlBufferSize = 4096;
const int kHostTextBufferSize = 8192;

extern "C" {

// The services of the player. The module never reads the three leading words.
struct SaveHostFuncs {
    std::uintptr_t unread[3];
    // Writes the title's page address into the buffer; the result is ignored.
    std::int32_t(LB_STDCALL* GetPageUrl)(HostContext context, char* buffer, std::int32_t size);
    // Writes the parameter list: NUL-terminated names and values, then an empty name.
    std::int32_t(LB_STDCALL* GetParameters)(HostContext context, char* buffer, std::int32_t size);
    // Writes the title's icon bitmap to the path; nonzero when written.
    std::int32_t(LB_STDCALL* WriteIcon)(HostContext context, const char* path);
    // Writes the resource behind the URL to the local path; the result is ignored.
    std::int32_t(LB_STDCALL* WriteUrlToFile)(HostContext context, const char* url,
                                             const char* path);
    std::int32_t(LB_STDCALL* GetResourceUrlCount)(HostContext context);
    // Writes further URL number index; nonzero when written.
    std::int32_t(LB_STDCALL* GetResourceUrl)(HostContext context, std::int32_t index, char* buffer,
                                             std::int32_t size);
    // No more URLs will be asked for; the result is ignored.
    std::int32_t(LB_STDCALL* EndUrlLists)(HostContext context);
    std::int32_t(LB_STDCALL* GetMovieUrlCount)(HostContext context);
    // Writes movie URL number index (0 is the main URL); nonzero when written.
    std::int32_t(LB_STDCALL* GetMovieUrl)(HostContext context, std::int32_t index, char* buffer,
                                          std::int32_t size);
};

typedef void(LB_STDCALL* SaveFunction)(const SaveHostFuncs* host, HostContext hostContext);

// The module's table, returned by GetSaveModuleFuncs.
struct SaveModuleFuncs {
    std::uint32_t size;  // sizeof (SaveModuleFuncs)
    std::uint32_t version;
    std::uint32_t reserved;
    SaveFunction save;
};

typedef SaveModuleFuncs* (*GetSaveModuleFuncsFunction)();

}  // extern "C"

const std::uint32_t kSaveModuleVersion = 1;

#if defined(_WIN32) && !defined(_WIN64)
static_assert(sizeof(SaveModuleFuncs) == 16, "the module's table is 16 bytes");
static_assert(offsetof(SaveModuleFuncs, version) == 4, "version at 4");
static_assert(offsetof(SaveModuleFuncs, reserved) == 8, "reserved at 8");
static_assert(offsetof(SaveModuleFuncs, save) == 12, "save at 12");
static_assert(offsetof(SaveHostFuncs, GetPageUrl) == 12, "GetPageUrl at 12");
static_assert(offsetof(SaveHostFuncs, GetParameters) == 16, "GetParameters at 16");
static_assert(offsetof(SaveHostFuncs, WriteIcon) == 20, "WriteIcon at 20");
static_assert(offsetof(SaveHostFuncs, WriteUrlToFile) == 24, "WriteUrlToFile at 24");
static_assert(offsetof(SaveHostFuncs, GetResourceUrlCount) == 28, "GetResourceUrlCount at 28");
static_assert(offsetof(SaveHostFuncs, GetResourceUrl) == 32, "GetResourceUrl at 32");
static_assert(offsetof(SaveHostFuncs, EndUrlLists) == 36, "EndUrlLists at 36");
static_assert(offsetof(SaveHostFuncs, GetMovieUrlCount) == 40, "GetMovieUrlCount at 40");
static_assert(offsetof(SaveHostFuncs, GetMovieUrl) == 44, "GetMovieUrl at 44");
static_assert(sizeof(HostContext) == 4, "the context is 32 bits");
#endif
