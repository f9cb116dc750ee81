#include "core/PathCheck.h"

#include <cstring>

#include "core/String.h"

namespace {

bool IsSeparator(char c) {
    return c == '\\' || c == '/';
}

// Checks each component between separators.
bool HasDotsOnlyComponent(const char* path) {
    const char* start = path;
    for (const char* at = path;; ++at) {
        if (*at == '\0' || IsSeparator(*at)) {
            if (IsDotsOnlyName(start, static_cast<int>(at - start)))
                return true;
            if (*at == '\0')
                return false;
            start = at + 1;
        }
    }
}

}  // namespace

bool IsDotsOnlyName(const char* start, int count) {
    bool sawDot = false;
    for (int index = 0; index < count; ++index) {
        if (start[index] == '.') {
            sawDot = true;
        } else if (start[index] != ' ') {
            return false;
        }
    }
    return sawDot;
}

bool IsContainedRelativePath(const TString& relative) {
    if (!relative.IsValid() || relative.Length() == 0)
        return false;
    const char* path = relative.CStr();
    if (IsSeparator(path[0]))
        return false;
    if (std::strchr(path, ':') != nullptr)
        return false;
    return !HasDotsOnlyComponent(path);
}
