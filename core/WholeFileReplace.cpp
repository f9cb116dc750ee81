#include "core/WholeFileReplace.h"

#include <cstdio>

#include "core/Files.h"

bool ReplaceWholeFile(const char* path, const char* beside, const char* bytes, int length,
                      bool commit) {
    if (path == nullptr || beside == nullptr || length < 0 || (bytes == nullptr && length > 0))
        return false;
    std::FILE* file = OpenNewForAppend(beside);
    if (file == nullptr)
        return false;
    bool written = length == 0 || std::fwrite(bytes, 1, static_cast<size_t>(length), file) ==
                                      static_cast<size_t>(length);
    if (written && commit)
        written = CommitToDisk(file);
    const bool closed = CloseFile(file);
    if (written && closed && SwapInFile(beside, path))
        return true;
    RemoveFile(beside);
    return false;
}
