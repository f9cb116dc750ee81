// The containment check on relative paths made from outside input: what
// Windows could resolve outside the folder is refused, ordinary paths pass.
#include <gtest/gtest.h>

#include <string>

#include "core/Allocation.h"
#include "core/Names.h"
#include "core/PathCheck.h"
#include "core/String.h"

namespace {

struct PathCase {
    const char* path;
    bool contained;
};

TEST(PathCheckTest, RefusesWhatCouldLeaveTheFolder) {
    const PathCase cases[] = {
        {"pinball\\pin.bin", true},
        {"a/b\\c.bin", true},
        {"file.bin", true},
        {"dir\\", true},
        {"a\\\\b", true},  // an empty component is harmless
        {"..a\\b..", true},
        {".hidden\\x.", true},
        {"x_\\y", true},
        {"", false},
        {"..", false},
        {"..\\x.bin", false},
        {"a\\..\\..\\x.bin", false},
        {"a/../x.bin", false},
        {".\\x.bin", false},
        {"a\\...\\x.bin", false},
        {"a\\. .\\x.bin", false},
        {"a\\.. \\x.bin", false},
        {"a\\ ..", false},
        {"a\\..", false},
        {"C:x.bin", false},
        {"C:\\x.bin", false},
        {"file.bin:stream", false},
        {"\\x.bin", true},  // one leading separator names x.bin in the folder
        {"/x.bin", true},
        {"\\sub\\x.bin", true},
        {"\\\\server\\share\\x.bin", false},
        {"//server/share/x.bin", false},
        {"\\/x.bin", false},
        {"\\", false},  // nothing but separators: the folder itself
        {"\\\\", false},
        {"/", false},
        {"\\..\\x.bin", false},
        {"con", false},
        {"a\\CON.txt", false},
        {"aux.example.com\\h2.gif", false},
        {"a\\nul .gif", false},
        {"lpt1.\\x.bin", false},
        {"a\\com\xb9", false},
        {"_con\\x.bin", true},
        {"icon\\con1.gif", true},
    };
    for (const PathCase& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(c.contained, IsContainedRelativePath(c.path));
    }
}

TEST(PathCheckTest, RefusesAnInvalidString) {
    AllocationFaults::FailAfter(0);
    TString invalid("lost");
    AllocationFaults::Reset();
    ASSERT_FALSE(invalid.IsValid());
    EXPECT_FALSE(IsContainedRelativePath(invalid));
}

TEST(PathCheckTest, DotsOnlyNames) {
    struct NameCase {
        const char* name;
        bool dotsOnly;
    };
    const NameCase cases[] = {
        {".", true},  {"..", true}, {"...", true},  {". .", true}, {".. ", true},
        {" .", true}, {"", false},  {"   ", false}, {"a", false},  {"..a", false},
    };
    for (const NameCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.dotsOnly, IsDotsOnlyName(c.name, static_cast<int>(std::string(c.name).size())));
    }
    // Only the given count is looked at.
    EXPECT_TRUE(IsDotsOnlyName("..x", 2));
}

// The mapping rules keep their results; the check is what keeps a mapped
// address from landing outside the media folder.
TEST(PathCheckTest, SortsMappedAddresses) {
    const char* base = "xyz://site/games/play.htm";
    EXPECT_TRUE(IsContainedRelativePath(UrlToMediaPath(base, "xyz://site/games/a/b.bin")));
    EXPECT_TRUE(IsContainedRelativePath(UrlToMediaPath(base, "xyz://other/x/y.bin")));
    EXPECT_FALSE(IsContainedRelativePath(UrlToMediaPath(base, "xyz://site/games/../../x.bin")));
    EXPECT_FALSE(IsContainedRelativePath(UrlToMediaPath(base, "xyz://site/games/")));
    EXPECT_FALSE(IsContainedRelativePath(UrlToRelativePath(base, "xyz://site/games/..\\x.bin")));
    EXPECT_FALSE(IsContainedRelativePath(UrlToRelativePath(base, "xyz://site/games/%2e%2e/..")));
}

}  // namespace
