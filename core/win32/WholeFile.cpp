// ReadWholeFile: a small text file read whole into a heap buffer. The file is
// read in text mode, so each CR LF reads as one line feed and the text can be
// shorter than the length reported, which is the file's size in bytes.
#include <climits>
#include <cstdio>
#include <cstring>

#include "core/Allocation.h"
#include "core/Files.h"
#include "core/PumpPoint.h"

namespace {

// The size in bytes of an open file, or -1 when it cannot be had or does not
// fit the length reported with the text.
long SizeOf(std::FILE* file) {
    PassPumpPoint();
    if (std::fseek(file, 0, SEEK_END) != 0)
        return -1;
    PassPumpPoint();
    const long size = std::ftell(file);
    if (size < 0 || size >= INT_MAX)
        return -1;
    return size;
}

char* ReadOpenFile(std::FILE* file, int& length) {
    const long size = SizeOf(file);
    if (size < 0)
        return nullptr;
    char* text = AllocateChars(static_cast<size_t>(size) + 1);
    if (text == nullptr)
        return nullptr;
    PassPumpPoint();
    if (std::fseek(file, 0, SEEK_SET) != 0) {
        delete[] text;
        return nullptr;
    }
    PassPumpPoint();
    const size_t read = std::fread(text, 1, static_cast<size_t>(size), file);
    text[read] = '\0';
    length = static_cast<int>(size);
    return text;
}

}  // namespace

namespace {

char* ReadWhole(const char* path, const char* mode, int& length) {
    length = 0;
    // A path that does not fit a path buffer names nothing (core/win32/FileOps.cpp).
    if (path == nullptr || std::strlen(path) >= static_cast<std::size_t>(kPathBufferSize))
        return nullptr;
    PassPumpPoint();
    std::FILE* file = std::fopen(path, mode);
    if (file == nullptr)
        return nullptr;
    char* text = ReadOpenFile(file, length);
    CloseFile(file);
    return text;
}

}  // namespace

char* ReadWholeFile(const char* path, int& length) {
    return ReadWhole(path, "r", length);
}

char* ReadWholeFileBytes(const char* path, int& length) {
    return ReadWhole(path, "rb", length);
}
