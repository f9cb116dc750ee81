/*
 * A host linked at load time against the release zip's import libraries and
 * public headers alone: the same source is built for the MSVC ABI (clang and
 * lld-link against LbSave.lib and LbInstaller.lib), by mingw-w64 against the
 * .dll.a files, and by a CMake project through find_package(Ludobox).
 *
 * It calls every export as such a host does: GetSaveModuleFuncs and the save
 * entry through its table, DoInstall with runFlag 0, UpdateLudobox over an
 * empty catalogue, and DoUninstall. Each call is made from assembly that
 * measures the stack pointer, so an import that reaches the wrong function or
 * a calling convention that differs from the header's fails loudly.
 *
 * No C run-time: the entry point is HostMain, and the few system calls are
 * declared in link_host_win32.h, since the MSVC-ABI build has no SDK headers.
 * HKEY_CURRENT_USER is redirected to a scratch key for the whole run, so the
 * prefix's own registry keeps no trace.
 *
 *   link_host.exe LIBRARY_FOLDER\ CONSOLE_FOLDER\
 * Prints one line per failed check and a last line; exits with the number of
 * failed checks.
 */
#include <ludobox/LbInstaller.h>
#include <ludobox/LbSave.h>

#include "link_host_win32.h"

/* --- output ----------------------------------------------------------- */

static unsigned TextLength(const char* text) {
    unsigned length = 0;
    while (text[length] != '\0')
        ++length;
    return length;
}

static void Print(const char* text) {
    unsigned long written = 0;
    WriteFile(GetStdHandle(LB_STD_OUTPUT_HANDLE), text, TextLength(text), &written, 0);
}

static void PrintNumber(long number) {
    char digits[16];
    int at = 15;
    unsigned long magnitude = number < 0 ? 0ul - (unsigned long)number : (unsigned long)number;
    digits[at] = '\0';
    do {
        digits[--at] = (char)('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    if (number < 0)
        digits[--at] = '-';
    Print(digits + at);
}

static int gFailures = 0;

static void Check(int condition, const char* what) {
    if (!condition) {
        ++gFailures;
        Print("FAILED: ");
        Print(what);
        Print("\r\n");
    }
}

static void CheckNoDrift(long drift, const char* what) {
    Check(drift == 0, what);
    if (drift != 0) {
        Print("  the stack pointer moved by ");
        PrintNumber(drift);
        Print(" bytes across the call\r\n");
    }
}

/* --- texts and paths --------------------------------------------------- */

static void CopyText(char* buffer, unsigned size, const char* text) {
    unsigned at = 0;
    if (size == 0)
        return;
    for (; at + 1 < size && text[at] != '\0'; ++at)
        buffer[at] = text[at];
    buffer[at] = '\0';
}

static void AppendText(char* buffer, unsigned size, const char* text) {
    unsigned length = TextLength(buffer);
    if (length < size)
        CopyText(buffer + length, size - length, text);
}

static int SameText(const char* a, const char* b) {
    while (*a != '\0' && *a == *b) {
        ++a;
        ++b;
    }
    return *a == *b;
}

static int FileExists(const char* path) {
    unsigned long attributes = GetFileAttributesA(path);
    return attributes != LB_INVALID_FILE_ATTRIBUTES &&
           (attributes & LB_FILE_ATTRIBUTE_DIRECTORY) == 0;
}

static int WriteWholeFile(const char* path, const char* text) {
    unsigned long written = 0;
    int ok;
    void* file = CreateFileA(path, LB_GENERIC_WRITE, 0, 0, LB_CREATE_ALWAYS, 0, 0);
    if (file == LB_INVALID_HANDLE_VALUE)
        return 0;
    ok = WriteFile(file, text, TextLength(text), &written, 0) && written == TextLength(text);
    return CloseHandle(file) && ok;
}

/* The command line's first two arguments after the program name, each
 * without quotes or blanks. */
static int ReadArguments(char* first, char* second, unsigned size) {
    const char* at = GetCommandLineA();
    char* targets[2];
    int index;
    targets[0] = first;
    targets[1] = second;
    if (*at == '"') {
        for (++at; *at != '\0' && *at != '"'; ++at) {
        }
        if (*at == '"')
            ++at;
    } else {
        for (; *at != '\0' && *at != ' ' && *at != '\t'; ++at) {
        }
    }
    for (index = 0; index < 2; ++index) {
        unsigned length = 0;
        while (*at == ' ' || *at == '\t')
            ++at;
        for (; *at != '\0' && *at != ' ' && *at != '\t' && length + 1 < size; ++at)
            targets[index][length++] = *at;
        targets[index][length] = '\0';
        if (length == 0)
            return 0;
    }
    return 1;
}

/* --- the stack-measuring call ------------------------------------------ */

/* unsigned long LbLinkCall(function, arguments, count, long* drift): pushes
 * the arguments right to left, calls, stores esp(after) - esp(before) and
 * restores the stack whatever the callee did with it. */
unsigned long LbLinkCall(const void* function, const unsigned long* arguments, int count,
                         long* drift);
__asm__(
    ".text\n"
    ".globl _LbLinkCall\n"
    "_LbLinkCall:\n"
    "    pushl %ebp\n"
    "    movl %esp, %ebp\n"
    "    pushl %ebx\n"
    "    pushl %esi\n"
    "    pushl %edi\n"
    "    movl %esp, %esi\n"
    "    movl 12(%ebp), %ebx\n"
    "    movl 16(%ebp), %ecx\n"
    "1:\n"
    "    testl %ecx, %ecx\n"
    "    jz 2f\n"
    "    decl %ecx\n"
    "    pushl (%ebx,%ecx,4)\n"
    "    jmp 1b\n"
    "2:\n"
    "    call *8(%ebp)\n"
    "    movl %esp, %ecx\n"
    "    subl %esi, %ecx\n"
    "    movl 20(%ebp), %edx\n"
    "    movl %ecx, (%edx)\n"
    "    movl %esi, %esp\n"
    "    popl %edi\n"
    "    popl %esi\n"
    "    popl %ebx\n"
    "    popl %ebp\n"
    "    ret\n");

/* --- registry ----------------------------------------------------------- */

static const char kScratchPath[] = "Software\\LudoboxTests\\LinkHost";
static const char kLibraryRecord[] = "Software\\Orvenna\\ludoboxdirectory";
static const char kConsoleRecord[] = "Software\\Tessarine\\Vantor\\location\\Console";
static const char kCatalogue[] = "Software\\Tessarine\\LudoBox";

static void* gScratch = 0;

/* Redirects HKEY_CURRENT_USER to a fresh scratch key, as the test suites do. */
static int EnterRegistrySandbox(void) {
    RegDeleteTreeA(LB_HKEY_CURRENT_USER, kScratchPath);
    if (RegCreateKeyExA(LB_HKEY_CURRENT_USER, kScratchPath, 0, 0, 0, LB_KEY_ALL_ACCESS, 0,
                        &gScratch, 0) != 0)
        return 0;
    return RegOverridePredefKey(LB_HKEY_CURRENT_USER, gScratch) == 0;
}

static void LeaveRegistrySandbox(void) {
    RegOverridePredefKey(LB_HKEY_CURRENT_USER, 0);
    if (gScratch != 0)
        RegCloseKey(gScratch);
    RegDeleteTreeA(LB_HKEY_CURRENT_USER, kScratchPath);
}

static int SetDefaultValue(const char* path, const char* text) {
    void* key = 0;
    long status;
    if (RegCreateKeyExA(LB_HKEY_CURRENT_USER, path, 0, 0, 0, LB_KEY_ALL_ACCESS, 0, &key, 0) != 0)
        return 0;
    status = text == 0 ? 0 : RegSetValueExA(key, 0, 0, LB_REG_SZ, text, TextLength(text) + 1);
    RegCloseKey(key);
    return status == 0;
}

/* The key's default value; the empty text when the key or value is missing. */
static void ReadDefaultValue(const char* path, char* text, unsigned long size) {
    void* key = 0;
    text[0] = '\0';
    if (RegOpenKeyExA(LB_HKEY_CURRENT_USER, path, 0, LB_KEY_READ, &key) != 0)
        return;
    if (RegQueryValueExA(key, 0, 0, 0, text, &size) != 0)
        text[0] = '\0';
    RegCloseKey(key);
}

static int KeyExists(const char* path) {
    void* key = 0;
    if (RegOpenKeyExA(LB_HKEY_CURRENT_USER, path, 0, LB_KEY_READ, &key) != 0)
        return 0;
    RegCloseKey(key);
    return 1;
}

/* --- the player's services ---------------------------------------------- */

enum { kPathSize = 260 };

struct PlayerRecord {
    int calls;
    int foreignContexts;
    int endUrlLists;
    char iconPath[kPathSize];
};

static struct PlayerRecord gPlayer;

static void Seen(LbHostContext context) {
    ++gPlayer.calls;
    if (context != (LbHostContext)&gPlayer)
        ++gPlayer.foreignContexts;
}

static int LUDOBOX_STDCALL PageUrl(LbHostContext context, char* buffer, int size) {
    Seen(context);
    CopyText(buffer, (unsigned)size, "xyz://site/games/index.htm");
    return 1;
}

static int LUDOBOX_STDCALL Parameters(LbHostContext context, char* buffer, int size) {
    static const char kList[] =
        "width\0"
        "320\0";
    int at;
    Seen(context);
    for (at = 0; at < size && at < (int)sizeof kList; ++at)
        buffer[at] = kList[at];
    return 1;
}

static int LUDOBOX_STDCALL WriteIcon(LbHostContext context, const char* path) {
    Seen(context);
    CopyText(gPlayer.iconPath, kPathSize, path);
    return WriteWholeFile(path, "BM");
}

static int LUDOBOX_STDCALL WriteUrlToFile(LbHostContext context, const char* url,
                                          const char* path) {
    Seen(context);
    return WriteWholeFile(path, url);
}

static int LUDOBOX_STDCALL ResourceUrlCount(LbHostContext context) {
    Seen(context);
    return 0;
}

static int LUDOBOX_STDCALL ResourceUrl(LbHostContext context, int index, char* buffer, int size) {
    (void)index;
    Seen(context);
    CopyText(buffer, (unsigned)size, "");
    return 0;
}

static int LUDOBOX_STDCALL EndUrlLists(LbHostContext context) {
    Seen(context);
    ++gPlayer.endUrlLists;
    return 1;
}

static int LUDOBOX_STDCALL MovieUrlCount(LbHostContext context) {
    Seen(context);
    return 1;
}

static int LUDOBOX_STDCALL MovieUrl(LbHostContext context, int index, char* buffer, int size) {
    Seen(context);
    CopyText(buffer, (unsigned)size, index == 0 ? "xyz://site/games/pinball.vng" : "");
    return index == 0;
}

static int gProgressCalls = 0;

static void LUDOBOX_STDCALL Progress(const char* text) {
    (void)text;
    ++gProgressCalls;
}

/* --- the exports, as a host calls them ------------------------------------ */

static unsigned long Word(const void* pointer) {
    return (unsigned long)pointer;
}

static void SaveATitle(void) {
    static SaveHostFuncs services;
    char metadata[kPathSize];
    unsigned long arguments[2];
    unsigned at;
    long drift = 0;
    const SaveModuleFuncs* table =
        (const SaveModuleFuncs*)LbLinkCall((const void*)&GetSaveModuleFuncs, 0, 0, &drift);
    CheckNoDrift(drift, "GetSaveModuleFuncs keeps the stack");
    Check(table != 0, "GetSaveModuleFuncs returns the table");
    if (table == 0)
        return;
    Check(table == GetSaveModuleFuncs(), "GetSaveModuleFuncs returns the same table each time");
    Check(table->size == 16, "the table's size is 16");
    Check(table->version == LB_SAVE_MODULE_VERSION, "the table's version is 1");
    Check(table->reserved == 0, "the table's reserved word is 0");
    Check(table->save != 0, "the table has a save entry");
    if (table->save == 0)
        return;

    services.GetPageUrl = PageUrl;
    services.GetParameters = Parameters;
    services.WriteIcon = WriteIcon;
    services.WriteUrlToFile = WriteUrlToFile;
    services.GetResourceUrlCount = ResourceUrlCount;
    services.GetResourceUrl = ResourceUrl;
    services.EndUrlLists = EndUrlLists;
    services.GetMovieUrlCount = MovieUrlCount;
    services.GetMovieUrl = MovieUrl;
    arguments[0] = Word(&services);
    arguments[1] = Word(&gPlayer);
    LbLinkCall((const void*)table->save, arguments, 2, &drift);
    CheckNoDrift(drift, "the save entry removes its two arguments");
    Check(gPlayer.calls > 0 && gPlayer.foreignContexts == 0,
          "every service gets the host context back");
    Check(gPlayer.endUrlLists == 1, "EndUrlLists comes once");
    Check(FileExists(gPlayer.iconPath), "the icon was written into the staged title");

    /* title folder\zylmedia\__ludobox_picon__.bmp: metadata.txt is in the title folder. */
    CopyText(metadata, kPathSize, gPlayer.iconPath);
    for (at = 0; at < 2; ++at) {
        unsigned end = TextLength(metadata);
        while (end > 0 && metadata[end - 1] != '\\')
            --end;
        metadata[end > 0 ? end - 1 : 0] = '\0';
    }
    AppendText(metadata, kPathSize, "\\metadata.txt");
    Check(FileExists(metadata), "the staged title has its metadata.txt");
}

static void InstallUpdateUninstall(const char* library) {
    SetupParams block;
    char recorded[kPathSize];
    unsigned long arguments[1];
    long drift = 0;
    int result;
    char* bytes = (char*)&block;
    unsigned at;
    for (at = 0; at < sizeof block; ++at)
        bytes[at] = 0;
    block.runFlag = 0;

    arguments[0] = Word(&block);
    result = (int)LbLinkCall((const void*)&DoInstall, arguments, 1, &drift);
    CheckNoDrift(drift, "DoInstall removes its argument");
    Check(result == 0, "DoInstall returns 0");
    ReadDefaultValue(kLibraryRecord, recorded, sizeof recorded);
    Check(SameText(recorded, library), "DoInstall with runFlag 0 changes no record");

    arguments[0] = Word((const void*)&Progress);
    LbLinkCall((const void*)&UpdateLudobox, arguments, 1, &drift);
    CheckNoDrift(drift, "UpdateLudobox removes its argument");
    Check(gProgressCalls == 0, "an empty catalogue calls no progress");
    CopyText(recorded, kPathSize, library);
    AppendText(recorded, kPathSize, "UpgradeLog.txt");
    Check(FileExists(recorded), "UpdateLudobox wrote UpgradeLog.txt");
    ReadDefaultValue(kConsoleRecord, recorded, sizeof recorded);
    Check(SameText(recorded, library), "UpdateLudobox records the library as the console folder");

    arguments[0] = Word(&block);
    result = (int)LbLinkCall((const void*)&DoUninstall, arguments, 1, &drift);
    CheckNoDrift(drift, "DoUninstall removes its argument");
    Check(result == 0, "DoUninstall returns 0");
    Check(!KeyExists(kLibraryRecord), "DoUninstall forgets the library folder");
}

void HostMain(void) {
    static char library[kPathSize];
    static char console[kPathSize];
    if (!ReadArguments(library, console, kPathSize)) {
        Print("usage: link_host LIBRARY_FOLDER\\ CONSOLE_FOLDER\\\r\n");
        ExitProcess(100);
    }
    if (!EnterRegistrySandbox()) {
        Print("link host: cannot redirect HKEY_CURRENT_USER\r\n");
        ExitProcess(101);
    }
    Check(SetDefaultValue(kLibraryRecord, library), "record the library folder");
    Check(SetDefaultValue(kConsoleRecord, console), "record the earlier console folder");
    Check(SetDefaultValue(kCatalogue, 0), "make the empty catalogue");

    SaveATitle();
    InstallUpdateUninstall(library);

    LeaveRegistrySandbox();
    Print(gFailures == 0 ? "link host: every export called, all checks passed\r\n"
                         : "link host: checks failed\r\n");
    ExitProcess((unsigned)gFailures);
}
