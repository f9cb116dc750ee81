// The names of the run's locks: one name for every text of one resolved
// folder, another for another folder, and never a path's text in the name.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/FolderIdentity.h"
#include "installer/RunLockNames.h"

namespace {

const char kPrefix[] = "Global\\Ludobox.Library.";

std::string NameOf(const char* folder) {
    char name[kLibraryLockNameSize];
    FormatLibraryLockName(folder, name);
    return name;
}

TEST(RunLockNamesTest, OneResolvedFolderMeetsOneLockAndAnotherFolderAnother) {
    struct Pair {
        const char* a;
        const char* b;
    };
    const Pair pairs[] = {
        {"C:\\Games\\Library\\", "C:\\Games\\Library\\"},
        {"C:\\Games\\Library\\", "c:\\GAMES\\library\\"},
        {"C:\\Games\\Library\\", "C:\\Games\\Library"},
        {"C:\\Games\\Library\\", "C:\\Games\\Library2\\"},
        {"C:\\Games\\Library\\", "D:\\Games\\Library\\"},
        {"C:\\Games\\Library\\", "C:\\Games\\Library\\\\"},
        {"\\\\Server\\Share\\Lib\\", "\\\\server\\share\\lib"},
        {"C:\\\xC9t\xE9\\", "C:\\\xE9t\xE9\\"},
        {"", nullptr},
    };
    for (const Pair& pair : pairs) {
        SCOPED_TRACE(std::string(pair.a) + " | " + (pair.b != nullptr ? pair.b : "(null)"));
        const bool same = pair.b == nullptr ? pair.a[0] == '\0' : IsSamePathText(pair.a, pair.b);
        EXPECT_EQ(same, NameOf(pair.a) == NameOf(pair.b));
    }
}

TEST(RunLockNamesTest, TheNameIsThePrefixAndSixteenDigitsWhateverThePath) {
    const std::string longest(1000, 'x');
    const std::string hostile =
        "C:\\x\\..\\Global\\Local\\Session\\1\\BaseNamedObjects\\:*?\"<>|\t";
    for (const std::string& folder : {std::string("C:\\Games\\Library\\"), longest, hostile,
                                      std::string("\\"), std::string()}) {
        SCOPED_TRACE(folder.substr(0, 60));
        const std::string name = NameOf(folder.c_str());
        ASSERT_EQ(name.size(), kLibraryLockNameSize - 1);
        EXPECT_EQ(name.compare(0, sizeof kPrefix - 1, kPrefix), 0);
        const std::string digits = name.substr(sizeof kPrefix - 1);
        EXPECT_EQ(digits.find_first_not_of("0123456789abcdef"), std::string::npos) << name;
    }
    // The session's lock lives in the session's own namespace.
    EXPECT_EQ(std::strncmp(kSessionRunLockName, "Local\\", 6), 0);
    EXPECT_EQ(std::strchr(kSessionRunLockName + 6, '\\'), nullptr);
}

TEST(RunLockNamesTest, TheNameStaysTheSameAcrossBuilds) {
    // Two builds of the module (an earlier setup program's, this one's, the
    // 32-bit and the 64-bit) must meet on one lock: the hash is fixed.
    EXPECT_EQ(NameOf("C:\\Games\\Library\\"), "Global\\Ludobox.Library.dae3c1e159456db4");
    EXPECT_EQ(NameOf(""), "Global\\Ludobox.Library.cbf29ce484222325");
}

}  // namespace
