#include "installer/ObsoleteFiles.h"

#include <cstring>

#include "core/Files.h"
#include "core/FolderIdentity.h"
#include "core/Retirement.h"
#include "core/String.h"
#include "installer/DeleteConsumedMedia.h"

namespace {

bool IsFolderEntry(const char* entry) {
    const size_t length = std::strlen(entry);
    return length > 0 && entry[length - 1] == '/';
}

// An entry that is the new library folder, or holds it (by its path or
// through a link), stays; so does one whose relation to it cannot be told.
bool HoldsLibrary(const char* path, const char* libraryFolder) {
    return !MayRetireEntry(CompareInside(libraryFolder, path));
}

// listed: the entry as the list has it; entry: the same with backslashes.
bool DeleteEntry(const char* consoleFolder, const char* listed, const TString& entry,
                 const char* path, const TRetirement& retirement) {
    if (std::strcmp(listed, kObsoleteMediaFolder) == 0)
        return DeleteConsumedMedia(path, retirement);
    if (IsFolderEntry(listed))
        return DeleteFolder(consoleFolder, entry.CStr());
    SetReadOnly(path, false);
    return RemoveFile(path);
}

}  // namespace

void DeleteObsoleteFiles(std::FILE* log, const char* consoleFolder, const char* libraryFolder,
                         const TRetirement& retirement) {
    for (const char* listed : kObsoleteFiles) {
        TString entry(listed);
        entry.ReplaceAll("/", "\\");
        char path[kPathBufferSize];
        if (!entry.IsValid() || !FormatPath(path, "%s%s", consoleFolder, entry.CStr()))
            continue;
        if (!PathExists(path))
            continue;
        if (HoldsLibrary(path, libraryFolder) ||
            !DeleteEntry(consoleFolder, listed, entry, path, retirement)) {
            std::fprintf(log, "Failed to delete: %s\n", path);
        }
    }
}
