#include "installer/ListRemainingFiles.h"

#include "core/Files.h"
#include "installer/PathJoin.h"

void ListRemainingFiles(std::FILE* log, const char* folder) {
    char name[kPathBufferSize];
    char path[kPathBufferSize];
    for (int index = 0;; ++index) {
        const int flags = ListFolder(folder, index, name);
        if (flags == 0)
            return;
        if (!JoinPath(path, folder, name))
            continue;
        if ((flags & kEntryFolder) == 0) {
            std::fprintf(log, "%s\n", path);
            continue;
        }
        char subfolder[kPathBufferSize];
        if (JoinPath(subfolder, path, "\\"))
            ListRemainingFiles(log, subfolder);
    }
}
