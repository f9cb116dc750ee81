/*
 * Replaces the string with a file's contents, appended in chunks of up to 4096 bytes with embedded
 * zero bytes kept.
 */
#include "tests/wine/support/FileBytes.h"

#include <cstdio>

bool ReadFileBytes(const std::string& path, std::string& bytes) {
    bytes.clear();
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr)
        return false;
    char chunk[4096];
    std::size_t got;
    while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0)
        bytes.append(chunk, got);
    std::fclose(file);
    return true;
}
