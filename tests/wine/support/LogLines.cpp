/*
 * Reads the file piece by piece into a fixed buffer and compares the start of each piece with the
 * given text.
 */
#include "tests/wine/support/LogLines.h"

#include <cstdio>
#include <cstring>

int CountLinesStartingWith(const std::string& path, const char* start) {
    std::FILE* file = std::fopen(path.c_str(), "r");
    if (file == nullptr)
        return -1;
    // An empty start has length 0, which strncmp matches against anything.
    const std::size_t length = std::strlen(start);
    int count = 0;
    char line[1024];
    while (std::fgets(line, sizeof line, file) != nullptr) {
        if (std::strncmp(line, start, length) == 0)
            ++count;
    }
    std::fclose(file);
    return count;
}
