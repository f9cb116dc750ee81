#include "installer/ObsoleteFiles.h"

#include <cstring>

#include "core/Files.h"
#include "core/FolderIdentity.h"
#include "core/String.h"
#include "installer/DeleteConsumedMedia.h"
#include "installer/PathJoin.h"

const char* const kObsoleteFiles[kObsoleteFileCount] = {
    "Content Registry",
    "Prefwright.dll",
    "INSTALL.LOG",
    "ContentSummary.txt",
    "Content/Zylmedia/",
    "Download/",
    "Support/Zylmedia/Mac_Stub.qmv",
    "Support/Zylmedia/Splash.qmc",
    "Support/Zylmedia/Win_Stub.qmv",
};

const char* const kObsoleteMediaFolder = "Content/Zylmedia/";

namespace {

bool IsFolderEntry(const char* entry) {
    const size_t length = std::strlen(entry);
    return length > 0 && entry[length - 1] == '/';
}

// listed: the entry as the list has it; entry: the same with backslashes.
bool DeleteEntry(const char* consoleFolder, const char* listed, const TString& entry,
                 const char* path, const TConsumedMedia& consumed) {
    if (std::strcmp(listed, kObsoleteMediaFolder) == 0)
        return DeleteConsumedMedia(path, consumed);
    if (IsFolderEntry(listed))
        return DeleteFolder(consoleFolder, entry.CStr());
    SetReadOnly(path, false);
    return RemoveFile(path);
}

}  // namespace

void DeleteObsoleteFiles(std::FILE* log, const char* consoleFolder, const char* libraryFolder,
                         const TConsumedMedia& consumed) {
    for (const char* listed : kObsoleteFiles) {
        TString entry(listed);
        entry.ReplaceAll("/", "\\");
        char path[kPathBufferSize];
        if (!entry.IsValid() || !JoinPath(path, consoleFolder, entry.CStr()))
            continue;
        if (!PathExists(path))
            continue;
        // An entry that is the new library folder, or holds it, stays.
        if (IsInsideFolder(libraryFolder, path)) {
            std::fprintf(log, "Failed to delete: %s\n", path);
            continue;
        }
        if (!DeleteEntry(consoleFolder, listed, entry, path, consumed))
            std::fprintf(log, "Failed to delete: %s\n", path);
    }
}
