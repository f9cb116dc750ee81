// The import table of a loaded module: the functions it imports by name, each
// with the entry the loader filled in. Pointing an entry at a function of
// one's own watches every call the module makes to that import.
#pragma once

#include <windows.h>

#include <functional>

// Calls visit(name, entry) for each function the module imports by name,
// until a visit returns false. False when the table cannot be read, or when a
// visit returned false.
bool VisitImportsByName(HMODULE module,
                        const std::function<bool(const char* name, void** entry)>& visit);

// Points the entry at the replacement, with what it held in `original`; false
// when the entry cannot be changed.
bool RepointImport(void** entry, void* replacement, void** original);
