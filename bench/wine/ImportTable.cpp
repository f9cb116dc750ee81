/*
 * Walks the import directory of a module already loaded in this process and hands each function
 * imported by name, with the address of its table entry, to a callback. A callback can pass that
 * entry to RepointImport to divert the module's calls. A false from the callback ends the whole
 * walk and becomes its result.
 */
#include "bench/wine/ImportTable.h"

namespace {

bool VisitLibrary(BYTE* base, const IMAGE_IMPORT_DESCRIPTOR& library,
                  const std::function<bool(const char*, void**)>& visit) {
    // Two parallel arrays: the first keeps the names, while the loader has filled the second with
    // function addresses. They must advance together.
    auto names = reinterpret_cast<IMAGE_THUNK_DATA*>(base + library.OriginalFirstThunk);
    auto entries = reinterpret_cast<IMAGE_THUNK_DATA*>(base + library.FirstThunk);
    for (; names->u1.AddressOfData != 0; ++names, ++entries) {
        // An import by ordinal carries no name to match.
        if (IMAGE_SNAP_BY_ORDINAL(names->u1.Ordinal))
            continue;
        auto byName = reinterpret_cast<IMAGE_IMPORT_BY_NAME*>(base + names->u1.AddressOfData);
        if (!visit(reinterpret_cast<const char*>(byName->Name),
                   reinterpret_cast<void**>(&entries->u1.Function)))
            return false;
    }
    return true;
}

}  // namespace

bool VisitImportsByName(HMODULE module,
                        const std::function<bool(const char* name, void** entry)>& visit) {
    if (module == nullptr)
        return false;
    auto base = reinterpret_cast<BYTE*>(module);
    auto dos = reinterpret_cast<IMAGE_DOS_HEADER*>(base);
    auto nt = reinterpret_cast<IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
    const IMAGE_DATA_DIRECTORY& imports =
        nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    if (imports.VirtualAddress == 0)
        return false;
    for (auto library = reinterpret_cast<IMAGE_IMPORT_DESCRIPTOR*>(base + imports.VirtualAddress);
         library->Name != 0; ++library) {
        if (!VisitLibrary(base, *library, visit))
            return false;
    }
    return true;
}

bool RepointImport(void** entry, void* replacement, void** original) {
    // The entry's page may be read-only, so it is made writable for the swap and then given its
    // former protection.
    DWORD protection = 0;
    if (!VirtualProtect(entry, sizeof *entry, PAGE_READWRITE, &protection))
        return false;
    *original = *entry;
    *entry = replacement;
    VirtualProtect(entry, sizeof *entry, protection, &protection);
    return true;
}
