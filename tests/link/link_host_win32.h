/*
 * The few system calls of the link host, declared here: the MSVC-ABI build
 * has no SDK headers, and the mingw build needs none. Handles and keys are
 * plain pointers; every call uses the system's stdcall convention and is
 * reached through its DLL's import table.
 */
#ifndef LB_LINK_HOST_WIN32_H
#define LB_LINK_HOST_WIN32_H

/* The callee removes the arguments. On 32-bit x86 the linker name also carries their size in
   bytes, as in _CloseHandle@4, so a parameter list of another size would not link. */
#define LB_WINAPI __stdcall
#define LB_IMPORT __declspec(dllimport)

#define LB_STD_OUTPUT_HANDLE ((unsigned long)-11)
/* CreateFileA reports failure with all bits set, not with null, so callers must compare with this
   value. */
#define LB_INVALID_HANDLE_VALUE ((void*)(long)-1)
#define LB_INVALID_FILE_ATTRIBUTES ((unsigned long)-1)
#define LB_FILE_ATTRIBUTE_DIRECTORY 0x10ul
#define LB_GENERIC_WRITE 0x40000000ul
#define LB_CREATE_ALWAYS 2ul
/* A predefined key is a fixed value, usable without opening it first. */
#define LB_HKEY_CURRENT_USER ((void*)(unsigned long)0x80000001ul)
#define LB_KEY_READ 0x20019ul
#define LB_KEY_ALL_ACCESS 0xF003Ful
#define LB_REG_SZ 1ul

/* KERNEL32 */
LB_IMPORT void* LB_WINAPI GetStdHandle(unsigned long which);
LB_IMPORT int LB_WINAPI WriteFile(void* file, const void* bytes, unsigned long count,
                                  unsigned long* written, void* overlapped);
/* HostMain relies on this not returning: after a usage error nothing else stops it from going on. */
LB_IMPORT __declspec(noreturn) void LB_WINAPI ExitProcess(unsigned code);
LB_IMPORT char* LB_WINAPI GetCommandLineA(void);
LB_IMPORT unsigned long LB_WINAPI GetFileAttributesA(const char* path);
LB_IMPORT void* LB_WINAPI CreateFileA(const char* path, unsigned long access, unsigned long share,
                                      void* security, unsigned long disposition,
                                      unsigned long flags, void* templateFile);
LB_IMPORT int LB_WINAPI CloseHandle(void* handle);

/* ADVAPI32 */
LB_IMPORT long LB_WINAPI RegCreateKeyExA(void* parent, const char* path, unsigned long reserved,
                                         char* keyClass, unsigned long options,
                                         unsigned long access, void* security, void** key,
                                         unsigned long* disposition);
LB_IMPORT long LB_WINAPI RegOpenKeyExA(void* parent, const char* path, unsigned long options,
                                       unsigned long access, void** key);
LB_IMPORT long LB_WINAPI RegSetValueExA(void* key, const char* name, unsigned long reserved,
                                        unsigned long type, const void* data, unsigned long size);
/* The size is read and written: the buffer's capacity in bytes on entry, the length of the data on
   return. */
LB_IMPORT long LB_WINAPI RegQueryValueExA(void* key, const char* name, unsigned long* reserved,
                                          unsigned long* type, void* data, unsigned long* size);
LB_IMPORT long LB_WINAPI RegCloseKey(void* key);
/* A null replacement ends the redirection, which is how the sandbox is left. */
LB_IMPORT long LB_WINAPI RegOverridePredefKey(void* predefined, void* replacement);
/* Removes the subkeys as well, so one call clears whatever a run has left below the scratch key. */
LB_IMPORT long LB_WINAPI RegDeleteTreeA(void* key, const char* path);

#endif /* LB_LINK_HOST_WIN32_H */
