// The platform-free half of folder identity: comparing paths that Windows has
// already resolved.
#include <cstring>

#include "core/FolderIdentity.h"

namespace {

// Drops one backslash at most: "C:\" gives 2 and "\" gives 0.
std::size_t LengthWithoutClosingBackslash(const char* path) {
    std::size_t length = std::strlen(path);
    if (length > 0 && path[length - 1] == '\\')
        --length;
    return length;
}

// Bytes outside A to Z stay as they are, so accented letters differing in case do not match.
char LowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool SameBytesIgnoringCase(const char* a, const char* b, std::size_t count) {
    for (std::size_t index = 0; index < count; ++index) {
        if (LowerAscii(a[index]) != LowerAscii(b[index]))
            return false;
    }
    return true;
}

}  // namespace

bool IsSamePathText(const char* a, const char* b) {
    if (a == nullptr || b == nullptr)
        return false;
    const std::size_t length = LengthWithoutClosingBackslash(a);
    // Equal lengths are established first, which keeps the byte comparison within both texts.
    return length == LengthWithoutClosingBackslash(b) && SameBytesIgnoringCase(a, b, length);
}

bool IsPathTextInside(const char* path, const char* folder) {
    if (path == nullptr || folder == nullptr)
        return false;
    const std::size_t folderLength = LengthWithoutClosingBackslash(folder);
    const std::size_t pathLength = LengthWithoutClosingBackslash(path);
    // An empty folder, or "\" alone, would otherwise match the start of every path.
    if (folderLength == 0 || pathLength < folderLength ||
        !SameBytesIgnoringCase(path, folder, folderLength)) {
        return false;
    }
    // The match must end at a name boundary: for folder "C:\a", "C:\a\b" is inside, but "C:\ab"
    // has 'b' at index 4 and is not.
    return pathLength == folderLength || path[folderLength] == '\\';
}
