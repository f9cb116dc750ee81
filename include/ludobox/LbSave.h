/*
 * LbSave.dll, the Ludobox save module: its binary interface for the program
 * that loads it (the browser player).
 *
 * The player loads the module, asks it for its table (GetSaveModuleFuncs) and,
 * when the user saves the title that is playing, calls the table's save entry
 * with the player's own services (SaveHostFuncs) and a context value of its
 * choice. The entry runs to the end on the calling thread; it keeps nothing of
 * the services table or the context after it returns.
 *
 * The shipped module is 32-bit: every field is 32 bits wide, every pointer is
 * 32 bits, and every function below uses the standard Windows calling
 * convention (__stdcall: arguments pushed right to left, the called function
 * removes them), except GetSaveModuleFuncs, which takes no argument.
 *
 * Plain C89 or C++; no other header is needed.
 */
#ifndef LUDOBOX_LBSAVE_H
#define LUDOBOX_LBSAVE_H

#include <stddef.h>

/* The calling conventions of the interface. Only 32-bit Windows has distinct ones. */
#if defined(_WIN32) && !defined(_WIN64)
#define LUDOBOX_STDCALL __stdcall
#define LUDOBOX_CDECL __cdecl
#else
#define LUDOBOX_STDCALL
#define LUDOBOX_CDECL
#endif

/* Compile-time checks of the layout, in every language level. */
#ifndef LUDOBOX_STATIC_ASSERT
#if defined(__cplusplus) && (__cplusplus >= 201103L || (defined(_MSC_VER) && _MSC_VER >= 1600))
#define LUDOBOX_STATIC_ASSERT(condition, name) static_assert(condition, #name)
#elif !defined(__cplusplus) && defined(__STDC_VERSION__) && __STDC_VERSION__ >= 201112L
#define LUDOBOX_STATIC_ASSERT(condition, name) _Static_assert(condition, #name)
#else
#define LUDOBOX_STATIC_ASSERT(condition, name) \
    typedef char ludobox_static_assert_##name[(condition) ? 1 : -1]
#endif
#endif

/* The version that GetSaveModuleFuncs reports in the table's `version`. */
#define LB_SAVE_MODULE_VERSION 1

/* Sizes of the buffers the module hands to the services that write texts. The
 * service must write a NUL-terminated text of at most size - 1 characters; a
 * longer text is cut at the buffer's last byte. */
#define LB_MOVIE_URL_BUFFER_SIZE 4096 /* GetMovieUrl */
#define LB_HOST_TEXT_BUFFER_SIZE 8192 /* GetPageUrl, GetParameters, GetResourceUrl */

/* The player's value for one save: handed to the save entry and given back,
 * unchanged, as the first argument of every service call of that save. The
 * module never interprets it. Pointer-sized: 32 bits in the 32-bit module. */
typedef size_t LbHostContext;

#ifdef __cplusplus
extern "C" {
#endif

#if defined(_WIN32) && !defined(_WIN64)
#pragma pack(push, 4)
#else
#pragma pack(push, 8)
#endif

/* The player's services, whose address the player passes to the save entry.
 * All texts are 8-bit, NUL-terminated, in the ANSI code page. Buffers belong
 * to the module; the player writes into them and keeps no pointer to them.
 * Paths handed to the player are full Windows paths with backslashes. */
typedef struct SaveHostFuncs {
    /* 0, 4, 8: never read by the module; the player may keep anything here. */
    size_t unread[3];
    /* 12: writes the title's page address into the buffer
     * (LB_HOST_TEXT_BUFFER_SIZE bytes). The result is ignored. */
    int(LUDOBOX_STDCALL* GetPageUrl)(LbHostContext hostContext, char* buffer, int size);
    /* 16: writes the title's parameters: NUL-terminated texts alternating name
     * and value, ended by an empty name (LB_HOST_TEXT_BUFFER_SIZE bytes). The
     * result is ignored. */
    int(LUDOBOX_STDCALL* GetParameters)(LbHostContext hostContext, char* buffer, int size);
    /* 20: writes the title's icon, a bitmap file, to the path. Nonzero when
     * written; zero refuses the save. */
    int(LUDOBOX_STDCALL* WriteIcon)(LbHostContext hostContext, const char* path);
    /* 24: writes the file behind the URL to the local path (its folder exists).
     * The result is ignored. */
    int(LUDOBOX_STDCALL* WriteUrlToFile)(LbHostContext hostContext, const char* url,
                                         const char* path);
    /* 28: the number of further resource URLs (negative counts as none). */
    int(LUDOBOX_STDCALL* GetResourceUrlCount)(LbHostContext hostContext);
    /* 32: writes resource URL number index (from 0) into the buffer
     * (LB_HOST_TEXT_BUFFER_SIZE bytes). Nonzero when written. */
    int(LUDOBOX_STDCALL* GetResourceUrl)(LbHostContext hostContext, int index, char* buffer,
                                         int size);
    /* 36: no more URLs will be asked for in this save. The result is ignored. */
    int(LUDOBOX_STDCALL* EndUrlLists)(LbHostContext hostContext);
    /* 40: the number of movie URLs; below 1 refuses the save. */
    int(LUDOBOX_STDCALL* GetMovieUrlCount)(LbHostContext hostContext);
    /* 44: writes movie URL number index (0 is the main movie) into the buffer
     * (LB_MOVIE_URL_BUFFER_SIZE bytes). Nonzero when written. */
    int(LUDOBOX_STDCALL* GetMovieUrl)(LbHostContext hostContext, int index, char* buffer, int size);
} SaveHostFuncs;

/* The save entry: writes the playing title into a fresh title folder under the
 * library's staging folder and starts the library's save application. Nothing
 * is reported back. */
typedef void(LUDOBOX_STDCALL* LbSaveEntryFunction)(const SaveHostFuncs* host,
                                                   LbHostContext hostContext);

/* The module's table, returned by GetSaveModuleFuncs (16 bytes, static
 * storage in the module, valid while the module is loaded). */
typedef struct SaveModuleFuncs {
    unsigned int size;        /* 0: 16, the size of the table in bytes */
    unsigned int version;     /* 4: LB_SAVE_MODULE_VERSION */
    unsigned int reserved;    /* 8: 0 */
    LbSaveEntryFunction save; /* 12: the save entry */
} SaveModuleFuncs;

#pragma pack(pop)

/* Export "GetSaveModuleFuncs" (by name): the module's table. May be called any
 * number of times; it returns the same address each time. */
SaveModuleFuncs* LUDOBOX_CDECL GetSaveModuleFuncs(void);

/* For GetProcAddress(module, "GetSaveModuleFuncs"). */
typedef SaveModuleFuncs*(LUDOBOX_CDECL* LbGetSaveModuleFuncsFunction)(void);

#ifdef __cplusplus
} /* extern "C" */
#endif

LUDOBOX_STATIC_ASSERT(sizeof(int) == 4, LbSave_int_is_32_bits);
#if defined(_WIN32) && !defined(_WIN64)
LUDOBOX_STATIC_ASSERT(sizeof(LbHostContext) == 4, LbSave_context_is_32_bits);
LUDOBOX_STATIC_ASSERT(sizeof(SaveModuleFuncs) == 16, SaveModuleFuncs_is_16_bytes);
LUDOBOX_STATIC_ASSERT(offsetof(SaveModuleFuncs, version) == 4, SaveModuleFuncs_version_at_4);
LUDOBOX_STATIC_ASSERT(offsetof(SaveModuleFuncs, reserved) == 8, SaveModuleFuncs_reserved_at_8);
LUDOBOX_STATIC_ASSERT(offsetof(SaveModuleFuncs, save) == 12, SaveModuleFuncs_save_at_12);
LUDOBOX_STATIC_ASSERT(sizeof(SaveHostFuncs) == 48, SaveHostFuncs_is_48_bytes);
LUDOBOX_STATIC_ASSERT(offsetof(SaveHostFuncs, GetPageUrl) == 12, GetPageUrl_at_12);
LUDOBOX_STATIC_ASSERT(offsetof(SaveHostFuncs, GetParameters) == 16, GetParameters_at_16);
LUDOBOX_STATIC_ASSERT(offsetof(SaveHostFuncs, WriteIcon) == 20, WriteIcon_at_20);
LUDOBOX_STATIC_ASSERT(offsetof(SaveHostFuncs, WriteUrlToFile) == 24, WriteUrlToFile_at_24);
LUDOBOX_STATIC_ASSERT(offsetof(SaveHostFuncs, GetResourceUrlCount) == 28,
                      GetResourceUrlCount_at_28);
LUDOBOX_STATIC_ASSERT(offsetof(SaveHostFuncs, GetResourceUrl) == 32, GetResourceUrl_at_32);
LUDOBOX_STATIC_ASSERT(offsetof(SaveHostFuncs, EndUrlLists) == 36, EndUrlLists_at_36);
LUDOBOX_STATIC_ASSERT(offsetof(SaveHostFuncs, GetMovieUrlCount) == 40, GetMovieUrlCount_at_40);
LUDOBOX_STATIC_ASSERT(offsetof(SaveHostFuncs, GetMovieUrl) == 44, GetMovieUrl_at_44);
#endif

#endif /* LUDOBOX_LBSAVE_H */
