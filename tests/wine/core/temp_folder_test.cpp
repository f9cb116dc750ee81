// The temporary folder fixture itself: fresh per object, gone afterwards even
// when it holds read-only and hidden entries.
#include <gtest/gtest.h>

#include "tests/wine/support/TempFolder.h"

// The path ends in a backslash, so names can be appended directly, and the empty name stands for
// the folder itself.
TEST(TempFolderTest, EachObjectGetsItsOwnEmptyFolder) {
    TempFolder first;
    TempFolder second;
    ASSERT_FALSE(first.Path().empty());
    EXPECT_NE(first.Path(), second.Path());
    EXPECT_EQ('\\', first.Path().back());
    EXPECT_TRUE(first.IsFolder(""));
}

TEST(TempFolderTest, RemovesEverythingItHolds) {
    std::string path;
    {
        TempFolder temp;
        path = temp.Path();
        temp.WriteBytes("a\\b\\locked.txt", "x");
        // Windows refuses to delete a read-only file, so the cleanup has to clear the attribute
        // first.
        temp.SetReadOnly("a\\b\\locked.txt", true);
        temp.WriteBytes("hidden.txt", "y");
        temp.SetHidden("hidden.txt", true);
        temp.MakeSubfolder("c\\d");
        EXPECT_EQ("x", temp.ReadBytes("a\\b\\locked.txt"));
        EXPECT_TRUE(temp.IsFolder("c\\d\\"));
        EXPECT_FALSE(temp.IsFolder("hidden.txt"));
    }
    // The fixture is already destroyed here, so the check uses the saved path and plain fopen.
    FILE* gone = std::fopen((path + "hidden.txt").c_str(), "rb");
    EXPECT_EQ(nullptr, gone);
    if (gone != nullptr)
        std::fclose(gone);
}
