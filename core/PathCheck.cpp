#include "core/PathCheck.h"

#include <cstring>

#include "core/PathComponents.h"
#include "core/ReservedNames.h"
#include "core/String.h"

namespace {

bool IsSeparator(char c) {
    return c == '\\' || c == '/';
}

// Checks each component between separators: one made only of dots and
// spaces, or one that Windows opens as a device.
bool HasUnsafeComponent(const char* path) {
    bool unsafe = false;
    ForEachComponent(path, "\\/", [&unsafe](const char* start, int count) {
        unsafe = unsafe || IsDotsOnlyName(start, count) || IsDeviceName(start, count);
    });
    return unsafe;
}

bool IsDriveLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// The length of the root of a full path: 3 for "X:\", the length up to and
// including the backslash after the share for "\\server\share\"; 0 when
// the path has no such root.
int FullPathRootLength(const char* path) {
    if (IsDriveLetter(path[0]) && path[1] == ':' && path[2] == '\\')
        return 3;
    if (path[0] != '\\' || path[1] != '\\')
        return 0;
    const char* server = path + 2;
    const int serverLength = static_cast<int>(std::strcspn(server, "\\"));
    if (serverLength == 0 || server[serverLength] != '\\')
        return 0;
    // "\\.\" and "\\?\" open the device and raw namespaces.
    if (serverLength == 1 && (server[0] == '.' || server[0] == '?'))
        return 0;
    const char* share = server + serverLength + 1;
    const int shareLength = static_cast<int>(std::strcspn(share, "\\"));
    if (shareLength == 0 || share[shareLength] != '\\')
        return 0;
    return static_cast<int>(share + shareLength + 1 - path);
}

bool HasDeviceComponent(const char* path) {
    bool device = false;
    ForEachComponent(path, "\\", [&device](const char* start, int count) {
        device = device || IsDeviceName(start, count);
    });
    return device;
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
    // One leading separator, appended to the folder, is an empty component;
    // two begin a network path ("\\server\share") when read on their own.
    if (IsSeparator(path[0]) && IsSeparator(path[1]))
        return false;
    if (std::strchr(path, ':') != nullptr)
        return false;
    // Nothing but separators names the folder itself.
    if (std::strspn(path, "\\/") == std::strlen(path))
        return false;
    return !HasUnsafeComponent(path);
}

bool IsSafeFullFolderPath(const char* path) {
    if (path == nullptr)
        return false;
    if (FullPathRootLength(path) == 0)
        return false;
    // Past the drive's colon, or the two backslashes of a share.
    const char* named = path + 2;
    if (std::strchr(named, ':') != nullptr)
        return false;
    return !HasDeviceComponent(named);
}
