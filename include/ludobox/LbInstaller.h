/*
 * LbInstaller.dll, the Ludobox installer module: its binary interface for the
 * library's setup program.
 *
 * The setup program loads the module once the library's files are in place
 * and calls DoInstall with its parameter block (SetupParams); DoInstall
 * records the library folder and the version, then carries the earlier
 * version's titles into the new library behind a progress window over the
 * setup program's window. DoUninstall forgets the two records. UpdateLudobox
 * is the content update alone. Every export runs to the end on the calling
 * thread and returns only when its work is done.
 *
 * The shipped module is 32-bit: every field is 32 bits wide, every pointer is
 * 32 bits, and every function below uses the standard Windows calling
 * convention (__stdcall: arguments pushed right to left, the called function
 * removes them). The exports carry plain names ("DoInstall", not
 * "_DoInstall@4").
 *
 * Plain C89 or C++; no other header is needed (the window handle is the
 * HWND of <windows.h>, declared here without it).
 */
#ifndef LUDOBOX_LBINSTALLER_H
#define LUDOBOX_LBINSTALLER_H

#include <stddef.h>

/* The calling convention of the interface. Only 32-bit Windows has a distinct one. */
#if defined(_WIN32) && !defined(_WIN64)
#define LUDOBOX_STDCALL __stdcall
#else
#define LUDOBOX_STDCALL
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

/* A variable's value is copied into a buffer of this many bytes: at most 259
 * characters (258 for MAINDIR, which may get a backslash appended). A longer
 * value counts as missing. */
#define LB_SETUP_VALUE_BUFFER_SIZE 260
/* A variable's name with its two percent signs is built in a buffer of this
 * many bytes: a name has at most 29 characters. */
#define LB_SETUP_NAME_BUFFER_SIZE 32

struct HWND__; /* HWND, as <windows.h> declares it */

#ifdef __cplusplus
extern "C" {
#endif

#if defined(_WIN32) && !defined(_WIN64)
#pragma pack(push, 4)
#else
#pragma pack(push, 8)
#endif

/* The setup program's parameter block. The module reads only the named fields
 * and never writes to the block; the other fields are the setup program's.
 *
 * Variable i (from 0) has its name at nameTable + i * nameWidth and its value
 * at valueTable + i * valueWidth, both NUL-terminated. A name stands in the
 * table between two percent signs: "%MAINDIR%". The variables read by
 * DoInstall are MAINDIR (the full path of the folder the library was
 * installed into) and LBVERSION (the version being installed). */
typedef struct SetupParams {
    size_t unread0;             /* 0 */
    struct HWND__* setupWindow; /* 4: the setup program's window (may be null) */
    size_t unread8;             /* 8 */
    unsigned int nameWidth;     /* 12: bytes from one variable name to the next */
    unsigned int valueWidth;    /* 16: bytes from one variable value to the next */
    unsigned int variableCount; /* 20: number of variables, below 65536 */
    const char* nameTable;      /* 24: the first variable name */
    const char* valueTable;     /* 28: the first variable value */
    unsigned int unread32[2];   /* 32 */
    unsigned int runFlag;       /* 40: 0 makes DoInstall do nothing */
} SetupParams;

#pragma pack(pop)

/* The progress callback of UpdateLudobox: called once per title, before the
 * title is worked on, with "category: title" (NUL-terminated, ANSI). */
typedef void(LUDOBOX_STDCALL* LbProgressCallback)(const char* text);

/* One run at a time. DoInstall and UpdateLudobox return at once, having
 * changed nothing (no file, no registry value, no line of UpgradeLog.txt),
 * when they are called while another run of either goes on:
 *  - in this module (from a window procedure or the callback of that run);
 *  - in another process of the same session (a second setup program, or a
 *    second copy of this one), whatever library folder it was given: the
 *    user's earlier catalogue is one;
 *  - in a process of another session, on the same library folder.
 * They do not wait for that run: it finishes the upgrade. A run whose process
 * ended before it finished (killed, crashed) holds nothing any more; the next
 * DoInstall or UpdateLudobox finishes its work. */

/* Export "DoInstall": records the install and runs the content update behind a
 * progress window, pumping the calling thread's messages as it goes (a WM_QUIT
 * it meets is posted again before it returns). Always returns 0, also when
 * another run goes on (above). */
int LUDOBOX_STDCALL DoInstall(SetupParams* block);
/* Export "DoUninstall": forgets the two install records. The block is not
 * read and may be null. Always returns 0. */
int LUDOBOX_STDCALL DoUninstall(SetupParams* block);
/* Export "UpdateLudobox": the content update alone. The callback may be null.
 * It pumps no message. It returns at once while another run goes on (above). */
void LUDOBOX_STDCALL UpdateLudobox(LbProgressCallback callback);

/* For GetProcAddress(module, "DoInstall") and the others. */
typedef int(LUDOBOX_STDCALL* LbDoInstallFunction)(SetupParams* block);
typedef int(LUDOBOX_STDCALL* LbDoUninstallFunction)(SetupParams* block);
typedef void(LUDOBOX_STDCALL* LbUpdateLudoboxFunction)(LbProgressCallback callback);

#ifdef __cplusplus
} /* extern "C" */
#endif

LUDOBOX_STATIC_ASSERT(sizeof(unsigned int) == 4, LbInstaller_int_is_32_bits);
#if defined(_WIN32) && !defined(_WIN64)
LUDOBOX_STATIC_ASSERT(sizeof(SetupParams) == 44, SetupParams_is_44_bytes);
LUDOBOX_STATIC_ASSERT(offsetof(SetupParams, setupWindow) == 4, setupWindow_at_4);
LUDOBOX_STATIC_ASSERT(offsetof(SetupParams, nameWidth) == 12, nameWidth_at_12);
LUDOBOX_STATIC_ASSERT(offsetof(SetupParams, valueWidth) == 16, valueWidth_at_16);
LUDOBOX_STATIC_ASSERT(offsetof(SetupParams, variableCount) == 20, variableCount_at_20);
LUDOBOX_STATIC_ASSERT(offsetof(SetupParams, nameTable) == 24, nameTable_at_24);
LUDOBOX_STATIC_ASSERT(offsetof(SetupParams, valueTable) == 28, valueTable_at_28);
LUDOBOX_STATIC_ASSERT(offsetof(SetupParams, runFlag) == 40, runFlag_at_40);
#endif

#endif /* LUDOBOX_LBINSTALLER_H */
