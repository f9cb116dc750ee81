// The noted folder tree: what a run made in a fresh folder, noted as it goes,
// must be the listing that reading the folder would give, or be refused.
#include <gtest/gtest.h>

#include <string>

#include "core/NotedFolderTree.h"
#include "core/String.h"

namespace {

// The tree as text: "name/" for a folder followed by its tree in brackets,
// "name=size" for a file, folders first, each in the order noted.
std::string Describe(const TFolderTree& tree) {
    std::string text;
    for (int i = 0; i < tree.contents.folders.Count(); ++i) {
        text += std::string(tree.contents.folders.At(i)->CStr()) + "/[" +
                Describe(*tree.subtrees.At(i)) + "]";
    }
    for (int i = 0; i < tree.contents.others.Count(); ++i)
        text += std::string(tree.contents.others.At(i)->CStr()) + " ";
    return text + "#" + std::to_string(tree.contents.othersListedBytes);
}

bool EveryFolderComplete(const TFolderTree& tree) {
    if (!tree.complete || !tree.contents.folderFound || !tree.contents.othersAllSized)
        return false;
    for (int i = 0; i < tree.subtrees.Count(); ++i) {
        if (!EveryFolderComplete(*tree.subtrees.At(i)))
            return false;
    }
    return true;
}

TEST(NotedFolderTreeTest, NotesOfAStagedTitleGiveItsListingAndSize) {
    TFolderTree tree;
    ASSERT_TRUE(NoteMadeFolder(tree, "zylmedia\\"));
    ASSERT_TRUE(NoteMovedFile(tree, "zylmedia\\__ludobox_picon__.bmp", 200));
    ASSERT_TRUE(NoteMovedFile(tree, "zylmedia\\movie.vng", 1000));
    ASSERT_TRUE(NoteMadeFolder(tree, "zylmedia\\data\\levels\\"));
    ASSERT_TRUE(NoteMovedFile(tree, "zylmedia\\data\\levels\\one.dat", 30));
    ASSERT_TRUE(NoteMovedFile(tree, "zylmedia\\data\\two.dat", 4));
    ASSERT_TRUE(NoteMovedFile(tree, "metadata.txt", 512));
    EXPECT_EQ(512 + 200 + 1000 + 30 + 4, CompleteNotedTree(tree));
    EXPECT_EQ(
        "zylmedia/[data/[levels/[one.dat #30]two.dat #4]__ludobox_picon__.bmp movie.vng #1200]"
        "metadata.txt #512",
        Describe(tree));
    EXPECT_TRUE(EveryFolderComplete(tree));
}

TEST(NotedFolderTreeTest, OneFolderWhateverTheLetterCaseOfItsNotes) {
    TFolderTree tree;
    ASSERT_TRUE(NoteMadeFolder(tree, "zylmedia\\Data\\"));
    // The disk keeps the first spelling; the second reaches the same folder.
    ASSERT_TRUE(NoteMadeFolder(tree, "ZylMedia\\data"));
    ASSERT_TRUE(NoteMovedFile(tree, "zylmedia\\DATA\\a.bin", 1));
    EXPECT_EQ("zylmedia/[Data/[a.bin #1]#0]#0", Describe(tree));
    // A second file of the same name is refused, as the rename would be.
    EXPECT_FALSE(NoteMovedFile(tree, "zylmedia\\data\\A.BIN", 1));
    // So is a folder where a file is, and a file where a folder is.
    EXPECT_FALSE(NoteMadeFolder(tree, "zylmedia\\data\\a.bin\\"));
    EXPECT_FALSE(NoteMovedFile(tree, "zylmedia\\data", 1));
}

TEST(NotedFolderTreeTest, ANameTheDiskMayNotKeepAsGivenIsRefused) {
    const char* const refused[] = {
        "zylmedia\\MOVIE~1.VNG",  // could be the short form of another name
        "zylmedia\\movie.vng.",   // Windows drops the dot
        "zylmedia\\movie.vng ",   // and the space
        "zylmedia\\con.vng",      // a device
        "zylmedia\\a:b",          // a stream
        "zylmedia\\a/b",          // another separator
        "zylmedia\\\\a",          // an empty name
        "zylmedia\\..\\a",        // the parent
        "zylmedia\\caf\xe9.vng",  // letter case beyond ASCII
        "zylmedia\\tab\tname",    // a control character
        "",
    };
    for (const char* path : refused) {
        SCOPED_TRACE(path);
        TFolderTree tree;
        EXPECT_FALSE(NoteMovedFile(tree, path, 1));
    }
    TFolderTree tree;
    EXPECT_FALSE(NoteMovedFile(tree, nullptr, 1));
    EXPECT_FALSE(NoteMovedFile(tree, "size.unknown", -1));
    EXPECT_FALSE(NoteMadeFolder(tree, nullptr));
    EXPECT_FALSE(NoteMadeFolder(tree, "zylmedia\\aux\\"));
}

// Files over 2 and 4 GB count whole.
TEST(NotedFolderTreeTest, SizeCountsFilesOverFourGigabytesWhole) {
    TFolderTree tree;
    ASSERT_TRUE(NoteMadeFolder(tree, "zylmedia"));
    ASSERT_TRUE(NoteMovedFile(tree, "zylmedia\\big.vng", 5LL << 30));
    ASSERT_TRUE(NoteMovedFile(tree, "zylmedia\\other.vng", 3LL << 30));
    ASSERT_TRUE(NoteMovedFile(tree, "metadata.txt", 1000));
    EXPECT_EQ((8LL << 30) + 1000, CompleteNotedTree(tree));
}

// Moving a tree is safe for paths only when its longest one is known.
TEST(NotedFolderTreeTest, TheLongestPathBelowTheTreeCountsItsFoldersAndFiles) {
    TFolderTree empty;
    EXPECT_EQ(-1, LongestPathBelow(empty)) << "not complete: nothing is known";
    CompleteNotedTree(empty);
    EXPECT_EQ(0, LongestPathBelow(empty));

    TFolderTree tree;
    ASSERT_TRUE(NoteMadeFolder(tree, "zylmedia\\data\\"));
    ASSERT_TRUE(NoteMovedFile(tree, "zylmedia\\data\\part1.bin", 1));
    ASSERT_TRUE(NoteMovedFile(tree, "a-long-name-at-the-top.txt", 1));
    EXPECT_EQ(-1, LongestPathBelow(tree));
    CompleteNotedTree(tree);
    EXPECT_EQ(static_cast<int>(std::string("a-long-name-at-the-top.txt").size()),
              LongestPathBelow(tree));
    // An empty folder is a path of its own; a deeper file is longer still.
    ASSERT_TRUE(NoteMadeFolder(tree, "zylmedia\\an-empty-folder-further-down\\"));
    CompleteNotedTree(tree);
    EXPECT_EQ(static_cast<int>(std::string("zylmedia\\an-empty-folder-further-down").size()),
              LongestPathBelow(tree));
    ASSERT_TRUE(NoteMovedFile(tree, "zylmedia\\an-empty-folder-further-down\\x.bin", 1));
    CompleteNotedTree(tree);
    EXPECT_EQ(static_cast<int>(std::string("zylmedia\\an-empty-folder-further-down\\x.bin").size()),
              LongestPathBelow(tree));
    // One subfolder not read whole leaves the whole tree unknown.
    tree.subtrees.At(0)->subtrees.At(1)->complete = false;
    EXPECT_EQ(-1, LongestPathBelow(tree));
}

}  // namespace
