// UniqueName on a real folder: the name itself when it is free, else the
// first free " #n", " #99" untested when 2 to 98 are taken, and a sane name
// when the candidate paths do not fit the path buffer.
#include <gtest/gtest.h>

#include <string>

#include "core/Files.h"
#include "core/Names.h"
#include "core/String.h"
#include "tests/wine/support/TempFolder.h"

namespace {

class UniqueNameTest : public testing::Test {
protected:
    TempFolder temp;
};

TEST_F(UniqueNameTest, TakesTheNameWhenNothingCarriesIt) {
    temp.MakeSubfolder("Pinballs");
    temp.WriteBytes("Pinball.txt", "x");
    EXPECT_STREQ("Pinball", UniqueName(temp.Path().c_str(), "Pinball").CStr());
}

TEST_F(UniqueNameTest, CountsOnPastFilesAndFoldersThatExist) {
    temp.MakeSubfolder("Pinball");
    temp.WriteBytes("Pinball #2", "a file counts too");
    EXPECT_STREQ("Pinball #3", UniqueName(temp.Path().c_str(), "Pinball").CStr());
}

TEST_F(UniqueNameTest, FindsAGapAndIgnoresLetterCase) {
    temp.MakeSubfolder("PINBALL");
    temp.MakeSubfolder("pinball #2");
    temp.MakeSubfolder("Pinball #4");
    EXPECT_STREQ("Pinball #3", UniqueName(temp.Path().c_str(), "Pinball").CStr());
}

TEST_F(UniqueNameTest, AcceptsAFolderWithoutItsBackslash) {
    temp.MakeSubfolder("Pinball");
    std::string folder = temp.Path();
    folder.pop_back();
    EXPECT_STREQ("Pinball #2", UniqueName(folder.c_str(), "Pinball").CStr());
}

TEST_F(UniqueNameTest, TakesNumber99WithoutATest) {
    temp.MakeSubfolder("Pinball");
    for (int number = 2; number <= 99; ++number) {
        temp.MakeSubfolder("Pinball #" + std::to_string(number));
    }
    EXPECT_STREQ("Pinball #99", UniqueName(temp.Path().c_str(), "Pinball").CStr());
}

// A name that fills the path buffer exactly: the name itself fits, no
// numbered candidate does. The result is the " #99" name, which a caller
// cannot make either, and nothing overflows.
TEST_F(UniqueNameTest, CandidatesThatDoNotFitGiveNumber99) {
    const std::string name(kPathBufferSize - 1 - temp.Path().size(), 'n');
    EXPECT_STREQ(name.c_str(), UniqueName(temp.Path().c_str(), name.c_str()).CStr());
    temp.WriteBytes(name, "taken");
    ASSERT_TRUE(temp.Exists(name));
    EXPECT_STREQ((name + " #99").c_str(), UniqueName(temp.Path().c_str(), name.c_str()).CStr());
}

TEST_F(UniqueNameTest, NameOrFolderTooLongForThePathBufferGiveNumber99) {
    const std::string longName(kPathBufferSize, 'n');
    EXPECT_STREQ((longName + " #99").c_str(),
                 UniqueName(temp.Path().c_str(), longName.c_str()).CStr());
    const std::string longFolder = temp.Path() + std::string(kPathBufferSize, 'f');
    EXPECT_STREQ("Pinball #99", UniqueName(longFolder.c_str(), "Pinball").CStr());
}

}  // namespace
