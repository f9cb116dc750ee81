// IsContainedRelativePath never accepts a path that Windows could resolve
// outside the folder it is appended to, nor one with a component Windows
// would open as a device. The model below resolves a path the way Windows
// may, taking the worst case wherever Windows versions differ: a path that
// starts with two separators (a network path when read alone), drives and
// streams leave; one leading separator, appended to the folder, is an empty
// component; a component of dots and spaces only may mean "." or ".."
// (trailing dots and spaces dropped), or, as the old shells read "...", one
// level up per dot after the first.
#include "core/PathCheck.h"
#include "core/String.h"
#include "fuzz/FuzzSupport.h"
#include "fuzz/UrlModel.h"

namespace {

bool IsSeparator(char c) {
    return c == '\\' || c == '/';
}

int LevelsUp(const std::string& component) {
    std::string kept = component;
    while (!kept.empty() && (kept.back() == '.' || kept.back() == ' '))
        kept.pop_back();
    if (!kept.empty())
        return -1;  // a name: one level down
    int dots = 0;
    for (char c : component)
        dots += c == '.' ? 1 : 0;
    return dots > 1 ? dots - 1 : 0;
}

bool MayLeaveFolder(const std::string& path) {
    if (path.size() >= 2 && IsSeparator(path[0]) && IsSeparator(path[1]))
        return true;
    if (path.find(':') != std::string::npos)
        return true;
    int depth = 0;
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t end = start;
        while (end < path.size() && !IsSeparator(path[end]))
            ++end;
        depth -= LevelsUp(path.substr(start, end - start));
        if (depth < 0)
            return true;
        start = end + 1;
    }
    return false;
}

bool HasDeviceComponent(const std::string& path) {
    std::string unified = path;
    for (char& c : unified) {
        if (c == '/')
            c = '\\';
    }
    for (const std::string& component : model::Components(unified)) {
        if (model::IsDeviceName(component))
            return true;
    }
    return false;
}

// Names of letters, digits and underscores joined by single backslashes.
bool IsPlainPath(const std::string& path) {
    if (path.empty() || path.front() == '\\' || path.back() == '\\')
        return false;
    if (path.find("\\\\") != std::string::npos)
        return false;
    for (char c : path) {
        bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                     c == '_' || c == '\\';
        if (!plain)
            return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string path = TextBeforeNul(data, size);
    bool accepted = IsContainedRelativePath(TString(path.c_str()));
    if (accepted)
        FUZZ_REQUIRE(!path.empty() && !MayLeaveFolder(path) && !HasDeviceComponent(path));
    if (IsPlainPath(path) && !HasDeviceComponent(path))
        FUZZ_REQUIRE(accepted);
    return 0;
}
