#include "core/win32/LayerPaths.h"

#include <cctype>
#include <cstdio>

namespace {

bool IsSeparator(char c) {
    return c == '\\';
}

// The length of the path's root: "C:\" 3, "C:" 2, "\\server\share\" its
// length; 0 when it has none.
std::size_t RootLength(const char* path) {
    if (std::isalpha(static_cast<unsigned char>(path[0])) && path[1] == ':')
        return IsSeparator(path[2]) ? 3 : 2;
    if (!IsSeparator(path[0]) || !IsSeparator(path[1]))
        return 0;
    // "\\server\share": two names after the double separator.
    std::size_t at = 2;
    for (int name = 0; name < 2; ++name) {
        const std::size_t start = at;
        while (path[at] != '\0' && !IsSeparator(path[at]))
            ++at;
        if (at == start)
            return 0;
        if (name == 0) {
            if (path[at] == '\0')
                return 0;
            ++at;
        }
    }
    return IsSeparator(path[at]) ? at + 1 : at;
}

}  // namespace

bool IsVolumeRoot(const char* path) {
    const std::size_t root = RootLength(path);
    return root > 0 && path[root] == '\0';
}

bool BarePath(const char* path, char* bare) {
    if (!FitsPathBuffer(path))
        return false;
    if (IsVolumeRoot(path))
        return FormatPath(bare, "%s", path);
    return StripBackslash(bare, path);
}

bool BareParent(const char* bare, char* parent) {
    const std::size_t root = RootLength(bare);
    if (bare[root] == '\0')
        return false;
    // The root keeps its closing backslash: "C:\a" lies in "C:\".
    const char* last = std::strrchr(bare, '\\');
    if (last == nullptr || static_cast<std::size_t>(last - bare) < root)
        return root > 0 && FormatPath(parent, "%.*s", static_cast<int>(root), bare);
    return FormatPath(parent, "%.*s", static_cast<int>(last - bare), bare);
}
