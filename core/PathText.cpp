// Path texts: bounded formatting, adding and removing the closing backslash
// of a folder path, and the parent folder of a path. Buffers hold kPathBufferSize bytes; a result
// that does not fit leaves the buffer empty and reports false.
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "core/Files.h"
#include "core/String.h"

namespace {

bool EndsWithBackslash(const char* path, size_t length) {
    return length > 0 && path[length - 1] == '\\';
}

// Copies count bytes of path and an optional closing backslash into buffer.
bool CopyPath(char* buffer, const char* path, size_t count, bool addBackslash) {
    const size_t total = count + (addBackslash ? 1 : 0);
    if (total >= static_cast<size_t>(kPathBufferSize)) {
        buffer[0] = '\0';
        return false;
    }
    std::memcpy(buffer, path, count);
    if (addBackslash)
        buffer[count] = '\\';
    buffer[total] = '\0';
    return true;
}

}  // namespace

namespace {

// True when one of the texts a path is made of (the "%s" arguments; the
// paths' formats hold "%s" and "%c" only) is the invalid string's.
bool TakesInvalidText(const char* format, va_list arguments) {
    bool invalid = false;
    for (const char* at = format; *at != '\0'; ++at) {
        if (*at != '%' || at[1] == '\0')
            continue;
        ++at;
        if (*at == 's')
            invalid = IsInvalidText(va_arg(arguments, const char*)) || invalid;
        else if (*at == 'c')
            (void)va_arg(arguments, int);
    }
    return invalid;
}

}  // namespace

bool FormatPath(char* buffer, const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    va_list texts;
    va_copy(texts, arguments);
    const bool invalid = TakesInvalidText(format, texts);
    va_end(texts);
    const int length = std::vsnprintf(buffer, kPathBufferSize, format, arguments);
    va_end(arguments);
    if (!invalid && length >= 0 && length < kPathBufferSize)
        return true;
    buffer[0] = '\0';
    return false;
}

bool AppendBackslash(char* buffer, const char* path) {
    if (buffer == nullptr)
        return false;
    if (path == nullptr) {
        buffer[0] = '\0';
        return false;
    }
    const size_t length = std::strlen(path);
    return CopyPath(buffer, path, length, !EndsWithBackslash(path, length));
}

bool StripBackslash(char* buffer, const char* path) {
    if (buffer == nullptr)
        return false;
    if (path == nullptr) {
        buffer[0] = '\0';
        return false;
    }
    const size_t length = std::strlen(path);
    return CopyPath(buffer, path, EndsWithBackslash(path, length) ? length - 1 : length, false);
}

TString ParentFolder(const char* path) {
    TString parent;
    if (path == nullptr)
        return parent;
    size_t end = std::strlen(path);
    if (EndsWithBackslash(path, end))
        --end;
    while (end > 0 && path[end - 1] != '\\')
        --end;
    if (end > 0)
        parent.Assign(path, static_cast<int>(end));
    return parent;
}
