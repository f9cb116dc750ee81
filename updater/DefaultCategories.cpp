/*
 * Walks the map from its first entry and logs each name before its folder is deleted, so the log
 * precedes the attempt.
 */
#include "updater/DefaultCategories.h"

#include "core/Files.h"
#include "core/Map.h"
#include "core/String.h"

void RemoveDefaultCategories(std::FILE* log, const TString& contentFolder, TMap& names) {
    TString name;
    void* value = nullptr;
    names.First();
    while (names.Next(name, value)) {
        std::fprintf(log, "Removing default category: %s\n", name.CStr());
        DeleteFolder(contentFolder.CStr(), name.CStr());
    }
}
