/* A test program, never shipped. It makes LbInstaller.dll crash inside
 * itself, as a fault of a setup program would: DoInstall is given a setup
 * block that cannot be read. It then names the place of the crash through
 * dbghelp, the library under Windows' and Wine's debuggers, twice: with the
 * DLL's own folder as the search path, and with the folder given.
 *
 *   crash_host SEARCH-PATH
 *
 * Prints a line for the crash and one for each lookup, fields separated by
 * tabs, then ends with exit code 3:
 *   crash   module=LbInstaller.dll  offset=0x17e9  code=0xc0000005
 *   lookup  where=search path  symbols=3  pdb=LbInstaller.pdb  function=RunInstall
 *           displacement=0x19  file=Z:\ludobox\installer\InstallRun.cpp  line=73
 * symbols is dbghelp's SYM_TYPE (3: a PDB). Under
 * qemu-user Wine's debugger cannot attach to a process and dbghelp cannot list
 * a live process's modules, so the module is given to dbghelp by its file and
 * load address, as a debugger opening a crash dump does. */
#include <windows.h>
/* after <windows.h>, whose types it uses */
#include <dbghelp.h>
#include <stdio.h>
#include <string.h>

#include <ludobox/LbInstaller.h>

enum { kCrashed = 3 };

static const char* g_searchPath;
static HMODULE g_module;

static void PrintLookup(const char* where, const char* searchPath, DWORD64 address) {
    HANDLE process = GetCurrentProcess();
    char file[MAX_PATH];
    char symbolBuffer[sizeof(SYMBOL_INFO) + 256];
    SYMBOL_INFO* symbol = (SYMBOL_INFO*)symbolBuffer;
    IMAGEHLP_MODULE64 module;
    IMAGEHLP_LINE64 line;
    DWORD64 displacement = 0;
    DWORD lineDisplacement = 0;
    SymSetOptions(SYMOPT_LOAD_LINES | SYMOPT_UNDNAME | SYMOPT_FAIL_CRITICAL_ERRORS);
    if (!SymInitialize(process, searchPath, FALSE)) {
        printf("lookup\twhere=%s\tfailed=SymInitialize %lu\n", where, GetLastError());
        return;
    }
    GetModuleFileNameA(g_module, file, sizeof file);
    if (!SymLoadModuleEx(process, NULL, file, NULL, (DWORD64)(DWORD_PTR)g_module, 0, NULL, 0)) {
        printf("lookup\twhere=%s\tfailed=SymLoadModuleEx %lu\n", where, GetLastError());
        SymCleanup(process);
        return;
    }
    memset(&module, 0, sizeof module);
    module.SizeOfStruct = sizeof module;
    if (!SymGetModuleInfo64(process, address, &module))
        module.SymType = SymNone;
    memset(symbolBuffer, 0, sizeof symbolBuffer);
    symbol->SizeOfStruct = sizeof(SYMBOL_INFO);
    symbol->MaxNameLen = 255;
    if (!SymFromAddr(process, address, &displacement, symbol))
        symbol->Name[0] = '\0';
    memset(&line, 0, sizeof line);
    line.SizeOfStruct = sizeof line;
    if (!SymGetLineFromAddr64(process, address, &lineDisplacement, &line)) {
        line.FileName = NULL;
        line.LineNumber = 0;
    }
    printf(
        "lookup\twhere=%s\tsymbols=%d\tpdb=%s\tfunction=%s\tdisplacement=0x%lx\tfile=%s\tline=%"
        "lu\n",
        where, (int)module.SymType, module.LoadedPdbName, symbol->Name, (unsigned long)displacement,
        line.FileName ? line.FileName : "", (unsigned long)line.LineNumber);
    SymCleanup(process);
}

static LONG WINAPI OnCrash(EXCEPTION_POINTERS* crash) {
    DWORD64 address = (DWORD64)(DWORD_PTR)crash->ExceptionRecord->ExceptionAddress;
    char ownFolder[MAX_PATH];
    char* end;
    printf("crash\tmodule=LbInstaller.dll\toffset=0x%lx\tcode=0x%08lx\n",
           (unsigned long)(address - (DWORD64)(DWORD_PTR)g_module),
           (unsigned long)crash->ExceptionRecord->ExceptionCode);
    GetModuleFileNameA(g_module, ownFolder, sizeof ownFolder);
    end = strrchr(ownFolder, '\\');
    if (end != NULL)
        *end = '\0';
    PrintLookup("own folder", ownFolder, address);
    PrintLookup("search path", g_searchPath, address);
    fflush(stdout);
    ExitProcess(kCrashed);
    return EXCEPTION_EXECUTE_HANDLER;
}

int main(int argc, char** argv) {
    LbDoInstallFunction doInstall;
    SetupParams* unreadable;
    if (argc != 2) {
        fprintf(stderr, "usage: crash_host SEARCH-PATH\n");
        return 2;
    }
    g_searchPath = argv[1];
    g_module = LoadLibraryA("LbInstaller.dll");
    doInstall = g_module
                    ? (LbDoInstallFunction)(void (*)(void))GetProcAddress(g_module, "DoInstall")
                    : NULL;
    unreadable = (SetupParams*)VirtualAlloc(NULL, 4096, MEM_RESERVE, PAGE_NOACCESS);
    if (doInstall == NULL || unreadable == NULL) {
        fprintf(stderr, "crash_host: no LbInstaller.dll with DoInstall, or no page (%lu)\n",
                GetLastError());
        return 2;
    }
    SetUnhandledExceptionFilter(OnCrash);
    doInstall(unreadable);
    printf("no crash: DoInstall returned\n");
    return 1;
}
