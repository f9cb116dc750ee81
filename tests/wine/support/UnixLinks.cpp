/*
 * Makes symbolic links on the Unix side of Wine, so that a Windows path or a new drive letter
 * leads to another folder. Both classes translate Windows paths with UnixName, create the link by
 * a direct Linux system call and keep its Unix name in unixLink_. That name is set after success
 * alone, so the destructors remove just the link their object made.
 */
#include "tests/wine/support/UnixLinks.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace {

// The system calls themselves: a Windows program under Wine runs on the Linux
// kernel (directly, or through the emulator that runs the 32-bit half), and
// Wine has no call of its own that makes a Unix link. Returns 0 on success.
#if defined(__x86_64__)
long UnixCall(long number, const char* first, const char* second) {
    long result;
    // The instruction itself overwrites rcx and r11. The memory clobber makes the compiler store
    // the strings before the kernel reads them through the pointers.
    asm volatile("syscall"
                 : "=a"(result)
                 : "a"(number), "D"(first), "S"(second)
                 : "rcx", "r11", "memory");
    return result;
}
const long kSymlink = 88;
const long kUnlink = 87;
#elif defined(__i386__)
// The 32-bit entry takes its arguments in other registers and has its own call numbers.
long UnixCall(long number, const char* first, const char* second) {
    long result;
    asm volatile("int $0x80" : "=a"(result) : "a"(number), "b"(first), "c"(second) : "memory");
    return result;
}
const long kSymlink = 83;
const long kUnlink = 10;
#endif

bool MakeUnixLink(const std::string& target, const std::string& link) {
    return UnixCall(kSymlink, target.c_str(), link.c_str()) == 0;
}

// A link the code under test has removed already is no failure.
void RemoveUnixLink(const std::string& link) {
    const long kNotThere = -2;  // -ENOENT
    // Empty when the constructor gave up before making a link.
    if (link.empty())
        return;
    const long result = UnixCall(kUnlink, link.c_str(), nullptr);
    if (result != 0 && result != kNotThere)
        ADD_FAILURE() << "cannot remove the link " << link;
}

// The Unix name Wine gives a Windows path (wine_get_unix_file_name, an export
// of Wine's KERNEL32); empty when there is none.
std::string UnixName(const std::string& path) {
    using UnixNameCall = char*(CDECL*)(const WCHAR*);
    const auto call = reinterpret_cast<UnixNameCall>(reinterpret_cast<void*>(
        GetProcAddress(GetModuleHandleA("kernel32.dll"), "wine_get_unix_file_name")));
    // The length of -1 makes the count include the terminating zero, so the wide text is
    // terminated too.
    const int length = MultiByteToWideChar(CP_ACP, 0, path.c_str(), -1, nullptr, 0);
    if (call == nullptr || length <= 0)
        return std::string();
    std::vector<WCHAR> wide(static_cast<size_t>(length));
    MultiByteToWideChar(CP_ACP, 0, path.c_str(), -1, wide.data(), length);
    char* name = call(wide.data());
    if (name == nullptr)
        return std::string();
    std::string result(name);
    // Wine allocates the name on the process heap and leaves it to the caller to free, here after
    // the copy.
    HeapFree(GetProcessHeap(), 0, name);
    return result;
}

std::string WithoutBackslash(std::string path) {
    if (!path.empty() && path.back() == '\\')
        path.pop_back();
    return path;
}

}  // namespace

DirectoryLink::DirectoryLink(const std::string& link, const std::string& target) {
    // With its last backslash kept, "C:\a\b\" would yield an empty link name; without it the
    // parent is "C:\a\" and the name "b".
    const std::string bare = WithoutBackslash(link);
    const size_t cut = bare.rfind('\\');
    // The link does not exist yet, so its parent is translated and the name added afterwards.
    // Keeping the backslash makes the parent of "C:\b" the root "C:\" and not "C:", which means
    // the drive's current folder.
    const std::string unixParent =
        cut == std::string::npos ? "" : UnixName(bare.substr(0, cut + 1));
    const std::string unixTarget = UnixName(WithoutBackslash(target));
    if (unixParent.empty() || unixTarget.empty()) {
        ADD_FAILURE() << "no Unix name for " << link << " or " << target;
        return;
    }
    const std::string unixLink = WithoutBackslash(unixParent) + "/" + bare.substr(cut + 1);
    if (!MakeUnixLink(unixTarget, unixLink)) {
        ADD_FAILURE() << "cannot make the link " << unixLink;
        return;
    }
    unixLink_ = unixLink;
}

DirectoryLink::~DirectoryLink() {
    RemoveUnixLink(unixLink_);
}

DriveLetter::DriveLetter(const std::string& target) {
    const char* prefix = std::getenv("WINEPREFIX");
    const std::string unixTarget = UnixName(WithoutBackslash(target));
    if (prefix == nullptr || unixTarget.empty()) {
        ADD_FAILURE() << "no Wine prefix, or no Unix name for " << target;
        return;
    }
    // Bit 0 stands for A, so M is tested with bit 12.
    const DWORD used = GetLogicalDrives();
    for (char letter = 'M'; letter <= 'Y'; ++letter) {
        if ((used & (1u << (letter - 'A'))) != 0)
            continue;
        // Wine finds its drives as links in dosdevices with lower-case names, so M becomes "m:".
        const std::string unixLink =
            std::string(prefix) + "/dosdevices/" + static_cast<char>(letter - 'A' + 'a') + ":";
        // Fails when an entry of that name exists, even if the drive was not reported as used; the
        // next letter is tried.
        if (!MakeUnixLink(unixTarget, unixLink))
            continue;
        unixLink_ = unixLink;
        root_ = std::string(1, letter) + ":\\";
        return;
    }
    ADD_FAILURE() << "no free drive letter";
}

DriveLetter::~DriveLetter() {
    RemoveUnixLink(unixLink_);
}
