/*
 * Walks the tree depth first, logging files as it meets them and entering each real folder before
 * the next entry.
 */
#include "installer/ListRemainingFiles.h"

#include "core/Files.h"

void ListRemainingFiles(std::FILE* log, const char* folder) {
    char name[kPathBufferSize];
    char path[kPathBufferSize];
    for (int index = 0;; ++index) {
        const int flags = ListFolder(folder, index, name);
        if (flags == 0)
            return;
        if (!FormatPath(path, "%s%s", folder, name))
            continue;
        // A link that stayed is listed itself, never what it points at.
        if ((flags & kEntryFolder) == 0 || ListedEntryIsLink()) {
            std::fprintf(log, "%s\n", path);
            continue;
        }
        // The recursive call joins names straight onto its folder, so "C:\a\b" must become
        // "C:\a\b\" first.
        char subfolder[kPathBufferSize];
        if (FormatPath(subfolder, "%s%s", path, "\\"))
            ListRemainingFiles(log, subfolder);
    }
}
