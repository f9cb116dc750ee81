// The platform-free half of folder identity: comparing resolved paths by
// whole components, ignoring letter case and one closing backslash.
#include <gtest/gtest.h>

#include <string>

#include "core/FolderIdentity.h"

namespace {

// Both tests share this row. The first treats a and b as equals; the second reads a as the path
// and b as the folder, so there the order matters.
struct PathPair {
    const char* a;
    const char* b;
    bool expected;
};

TEST(PathIdentityTextTest, SamePathIgnoresLetterCaseAndTheClosingBackslash) {
    const PathPair cases[] = {
        {"C:\\Old Library Folder\\", "C:\\Old Library Folder\\", true},
        {"C:\\Old Library Folder\\", "c:\\OLD LIBRARY FOLDER\\", true},
        {"C:\\Old Library Folder", "C:\\Old Library Folder\\", true},
        {"C:\\Lib\\", "C:\\Lib2\\", false},
        {"C:\\Lib\\", "D:\\Lib\\", false},
        {"C:\\Lib\\", "\\\\server\\share\\Lib\\", false},
        {"\\\\Server\\Share\\", "\\\\server\\share", true},
        {"C:\\Lib\\\\", "C:\\Lib\\", false},            // only resolved paths are compared
        {"C:\\\xC9t\xE9\\", "C:\\\xE9t\xE9\\", false},  // 8-bit letters are left to the file index
        {"", "", true},
        {nullptr, "C:\\", false},
    };
    for (const PathPair& c : cases) {
        // Only a is guarded against null, so a null belongs in a: adding a null b to a std::string
        // is undefined. The swapped call below still tries null as the second argument.
        SCOPED_TRACE(std::string(c.a != nullptr ? c.a : "(null)") + " | " + c.b);
        EXPECT_EQ(c.expected, IsSamePathText(c.a, c.b));
        EXPECT_EQ(c.expected, IsSamePathText(c.b, c.a));
    }
}

// A folder counts as inside itself, and a shared beginning is not enough: "C:\Lib2\x\" starts with
// "C:\Lib", but the next character is "2" and not a backslash, so it lies outside. An empty or
// null folder holds nothing.
TEST(PathIdentityTextTest, InsideMeansBelowByWholeComponents) {
    // {path, folder, inside}
    const PathPair cases[] = {
        {"C:\\Lib\\", "C:\\Lib\\", true},
        {"C:\\Lib\\content\\Sports\\", "C:\\Lib\\", true},
        {"c:\\lib\\staging\\x.txt", "C:\\LIB", true},
        {"C:\\Lib2\\", "C:\\Lib\\", false},
        {"C:\\Lib2\\x\\", "C:\\Lib", false},
        {"C:\\Li\\", "C:\\Lib\\", false},
        {"C:\\", "C:\\Lib\\", false},
        {"C:\\anything\\", "C:\\", true},
        {"D:\\Lib\\", "C:\\", false},
        {"\\\\server\\share\\Lib\\", "\\\\server\\share\\", true},
        {"\\\\server\\shares\\", "\\\\server\\share\\", false},
        {"C:\\Lib\\", "", false},
        {nullptr, "C:\\", false},
        {"C:\\", nullptr, false},
    };
    for (const PathPair& c : cases) {
        SCOPED_TRACE(std::string(c.a != nullptr ? c.a : "(null)") + " in " +
                     (c.b != nullptr ? c.b : "(null)"));
        // Asked one way only, as the answer changes with the order: "C:\" holds "C:\anything\",
        // yet "C:\" is not inside "C:\Lib\".
        EXPECT_EQ(c.expected, IsPathTextInside(c.a, c.b));
    }
}

}  // namespace
