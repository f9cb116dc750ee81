// TTitle2, TDataScope and TUrlWriter on a real folder: the folders Open
// makes, the metadata file as it lands on disk (CR LF line ends), the
// writer's group and element lines, and the URL group.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "core/String.h"
#include "core/Title2.h"
#include "tests/wine/support/TempFolder.h"

namespace {

class TitleTest : public testing::Test {
protected:
    // A title folder below folders that do not exist yet.
    std::string TitleFolder() const { return temp.PathOf("library\\staging\\000000012345\\"); }
    std::string Metadata() const {
        return temp.ReadBytes("library\\staging\\000000012345\\metadata.txt");
    }

    TempFolder temp;
};

TEST_F(TitleTest, OpenMakesEveryMissingFolderAndTheMetadataFile) {
    TTitle2 title(TitleFolder().c_str());
    ASSERT_TRUE(title.Open());
    EXPECT_TRUE(temp.IsFolder("library\\staging\\000000012345\\zylmedia"));
    EXPECT_TRUE(temp.Exists("library\\staging\\000000012345\\metadata.txt"));
    EXPECT_STREQ(TitleFolder().c_str(), title.GetFolder().CStr());
    EXPECT_STREQ((TitleFolder() + "zylmedia\\").c_str(), title.GetMediaFolder().CStr());
}

TEST_F(TitleTest, OpenEmptiesAnEarlierMetadataFile) {
    temp.WriteBytes("library\\staging\\000000012345\\metadata.txt", "old text\r\n");
    {
        TTitle2 title(TitleFolder().c_str());
        ASSERT_TRUE(title.Open());
    }
    EXPECT_EQ("", Metadata());
}

TEST_F(TitleTest, OpenFailsWhenTheMediaFolderCannotBeMade) {
    temp.WriteBytes("blocked", "a file where a folder should go");
    TTitle2 title(temp.PathOf("blocked\\title\\").c_str());
    EXPECT_FALSE(title.Open());
    EXPECT_FALSE(temp.Exists("blocked\\title\\metadata.txt"));
    // Writing after a failed Open writes nothing and does not crash.
    title.OpenTag("urls");
    title.WriteElement("url", "x");
    title.CloseTag();
}

TEST_F(TitleTest, MediaFolderIsEmptyUntilOpen) {
    TTitle2 title(TitleFolder().c_str());
    EXPECT_STREQ("", title.GetMediaFolder().CStr());
}

TEST_F(TitleTest, IconPathMakesTheMediaFolderAgain) {
    TTitle2 title(TitleFolder().c_str());
    ASSERT_TRUE(title.Open());
    ASSERT_TRUE(RemoveDirectoryA(temp.PathOf("library\\staging\\000000012345\\zylmedia").c_str()));
    TString icon = title.GetIconPath();
    EXPECT_STREQ((TitleFolder() + "zylmedia\\__ludobox_picon__.bmp").c_str(), icon.CStr());
    EXPECT_TRUE(temp.IsFolder("library\\staging\\000000012345\\zylmedia"));
    EXPECT_FALSE(temp.Exists("library\\staging\\000000012345\\zylmedia\\__ludobox_picon__.bmp"));
}

// One whole file, byte for byte as the library's applications read it.
TEST_F(TitleTest, WritesAWholeMetadataFileWithCrLfLineEnds) {
    {
        TTitle2 title(TitleFolder().c_str());
        ASSERT_TRUE(title.Open());
        TUrlWriter urls(title, "xyz://site/a/Main.htm");
        urls.AddUrl("xyz://site/a/b.bin");
        urls.AddUrl("xyz://site/a/Main.htm");  // the main URL itself: not added
        urls.AddUrl("xyz://site/a/main.htm");  // other letter case: added
        urls.AddUrl("xyz://site/a/B.bin");
        urls.AddUrl("xyz://site/a/b.bin");  // once only
        urls.Write();
        {
            TDataScope parameters(title, "Parameters");
            title.WriteElement("Name", "a<b>&\"c'");
            title.WriteElement("Text", "two\nlines");
            title.WriteElement("Escaped", "&amp;");
        }
        TDataScope misc(title, "misc");
        title.WriteElement("PageUrl", "xyz://site/a/Main.htm?x=1&y=2");
    }
    EXPECT_EQ(
        "<urls>\r\n"
        "    <url>xyz://site/a/Main.htm</url>\r\n"
        "    <url>xyz://site/a/B.bin</url>\r\n"
        "    <url>xyz://site/a/b.bin</url>\r\n"
        "    <url>xyz://site/a/main.htm</url>\r\n"
        "</urls>\r\n"
        "<parameters>\r\n"
        "    <name>a&lt;b&gt;&amp;&quot;c&apos;</name>\r\n"
        "    <text>two\r\nlines</text>\r\n"
        "    <escaped>&amp;amp;</escaped>\r\n"
        "</parameters>\r\n"
        "<misc>\r\n"
        "    <pageurl>xyz://site/a/Main.htm?x=1&amp;y=2</pageurl>\r\n"
        "</misc>\r\n",
        Metadata());
}

TEST_F(TitleTest, UrlGroupWithOnlyTheMainUrl) {
    {
        TTitle2 title(TitleFolder().c_str());
        ASSERT_TRUE(title.Open());
        TUrlWriter urls(title, "xyz://site/a/main.htm");
        urls.AddUrl("xyz://site/a/main.htm");
        urls.Write();
    }
    EXPECT_EQ("<urls>\r\n    <url>xyz://site/a/main.htm</url>\r\n</urls>\r\n", Metadata());
}

TEST_F(TitleTest, SecondClosingHasNoName) {
    {
        TTitle2 title(TitleFolder().c_str());
        ASSERT_TRUE(title.Open());
        title.OpenTag("URLS");
        title.CloseTag();
        title.CloseTag();
    }
    EXPECT_EQ("<urls>\r\n</urls>\r\n</>\r\n", Metadata());
}

// The writer remembers only the last group: nested groups indent, but the
// outer one closes without its name; a destroyed title leaves a group open.
TEST_F(TitleTest, GroupsAreNotNested) {
    {
        TTitle2 title(TitleFolder().c_str());
        ASSERT_TRUE(title.Open());
        title.OpenTag("outer");
        title.OpenTag("inner");
        title.WriteElement("x", "1");
        title.CloseTag();
        title.CloseTag();
        title.OpenTag("left");
    }
    EXPECT_EQ(
        "<outer>\r\n"
        "    <inner>\r\n"
        "        <x>1</x>\r\n"
        "    </inner>\r\n"
        "</>\r\n"
        "<left>\r\n",
        Metadata());
}

}  // namespace
