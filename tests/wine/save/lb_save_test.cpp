// Writing one title: the service calls, the files at their mapped paths and
// metadata.txt byte for byte.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "core/String.h"
#include "save/LbSave.h"
#include "tests/wine/save/FakePlayer.h"
#include "tests/wine/save/SaveScripts.h"
#include "tests/wine/support/FolderListing.h"
#include "tests/wine/support/TempFolder.h"

namespace {

const char kTitle[] = "staging\\000000000001\\";

// Gives each test a fresh temporary folder and a fresh player, since googletest builds a new
// fixture object per test. A test fills in the player's script, calls Save and then reads the
// files and the player's record. The read helpers use paths relative to the temporary folder,
// while Folder and Media give full paths, as the save and the recorded calls have them.
class LbSaveTest : public testing::Test {
protected:
    std::string Folder() const { return temp.PathOf(kTitle); }
    std::string Media() const { return Folder() + "zylmedia\\"; }
    std::string Metadata() const { return temp.ReadBytes(std::string(kTitle) + "metadata.txt"); }
    std::string MediaFile(const std::string& relative) const {
        return temp.ReadBytes(std::string(kTitle) + "zylmedia\\" + relative);
    }

    // Runs one whole save. WriteTitle is only tried when Open succeeded, and the title object is
    // gone when this returns, so the tests read the files after its destructor has run.
    bool Save(const std::string& folder) {
        TLbSave title(player.Services(), player.Context(), TString(folder.c_str()));
        return title.Open() && title.WriteTitle();
    }
    bool Save() { return Save(Folder()); }

    // The "urls" group as written.
    std::string UrlGroup() const {
        const std::string metadata = Metadata();
        // The 9 is the length of "</urls>" with its CR LF. Without that end tag find gives npos,
        // the sum wraps to 8, and the 8 characters left cannot equal an expected group.
        return metadata.substr(0, metadata.find("</urls>\r\n") + 9);
    }

    TempFolder temp;
    FakePlayer player;
};

// The names in the folder (a full path ending in a backslash), sorted.
std::vector<std::string> NamesIn(const std::string& folder) {
    std::vector<std::string> names = NamesInFolder(folder, false);
    std::sort(names.begin(), names.end());
    return names;
}

// Takes the URLs in the order the file must have them: the main URL first, the others in byte
// order. No escaping is done here, so it suits only URLs without markup characters.
std::string UrlGroupOf(std::initializer_list<std::string> urls) {
    std::string group = "<urls>\r\n";
    for (const std::string& url : urls)
        group += "    <url>" + url + "</url>\r\n";
    return group + "</urls>\r\n";
}

TEST_F(LbSaveTest, WritesTheTitleWithTheExactServiceCalls) {
    ScriptStandardTitle(player);
    // The date is taken on both sides of the save because midnight may fall between; either date
    // is then right.
    const std::string before = TodayText();
    ASSERT_TRUE(Save());
    const std::string after = TodayText();
    EXPECT_EQ(player.calls, StandardCalls(Media()));
    EXPECT_EQ(player.foreignContexts, 0);
    const std::string metadata = Metadata();
    EXPECT_TRUE(metadata == StandardMetadata(before) || metadata == StandardMetadata(after))
        << metadata;
}

// FileBytes puts the URL into the content, so each check proves both the path and which URL was
// written there.
TEST_F(LbSaveTest, FilesLieAtTheirMappedPaths) {
    ScriptStandardTitle(player);
    ASSERT_TRUE(Save());
    EXPECT_EQ(MediaFile("__ludobox_picon__.bmp"), FakePlayer::IconBytes());
    EXPECT_EQ(MediaFile("play.qmv"),
              FakePlayer::FileBytes("http://site.example/games/pinball/play.qmv"));
    EXPECT_EQ(MediaFile("levels\\one.qmc"),
              FakePlayer::FileBytes("http://site.example/games/pinball/levels/one.qmc"));
    EXPECT_EQ(MediaFile("sounds\\bump.WAV"),
              FakePlayer::FileBytes("http://site.example/games/pinball/sounds/bump.WAV"));
    EXPECT_EQ(MediaFile("http__\\cdn.example.net\\lib\\shared.qlb"),
              FakePlayer::FileBytes("http://cdn.example.net/lib/shared.qlb"));
    EXPECT_FALSE(temp.Exists(std::string(kTitle) + "zylmedia\\intro.swf"));
}

struct ScriptCase {
    const char* name;
    void (*script)(FakePlayer& player);
};

class LbSaveScriptTest : public LbSaveTest, public testing::WithParamInterface<ScriptCase> {};

bool AsksForUrls(const std::string& call) {
    // The compare lengths are those of the names, 11 and 14, so the two Count services match as
    // well.
    return call.compare(0, 11, "GetMovieUrl") == 0 || call.compare(0, 14, "GetResourceUrl") == 0 ||
           call.compare(0, 14, "WriteUrlToFile") == 0;
}

TEST_P(LbSaveScriptTest, EndUrlListsComesOnceAfterEveryUrlAndBeforeTheParameters) {
    GetParam().script(player);
    ASSERT_TRUE(Save());
    const std::vector<std::string>& calls = player.calls;
    ASSERT_EQ(player.CountCalls("EndUrlLists"), 1);
    const auto end = std::find(calls.begin(), calls.end(), "EndUrlLists");
    EXPECT_EQ(std::vector<std::string>(end + 1, calls.end()),
              (std::vector<std::string>{"GetParameters 8192", "GetPageUrl 8192"}));
    EXPECT_TRUE(std::none_of(end, calls.end(), AsksForUrls));
}

INSTANTIATE_TEST_SUITE_P(
    Scripts, LbSaveScriptTest,
    testing::Values(ScriptCase{"Standard", ScriptStandardTitle},
                    ScriptCase{
                        "NoResources",
                        [](FakePlayer& player) { player.movieUrls = {"http://site/a/play.qmv"}; }},
                    ScriptCase{"NoMoviesTheSecondTime",
                               [](FakePlayer& player) {
                                   // Open sees one movie and goes on, while WriteTitle gets zero,
                                   // so EndUrlLists must also come when the movie list is empty.
                                   player.movieCounts = {1, 0};
                                   player.movieUrls = {"http://site/a/play.qmv"};
                                   player.resourceUrls = {"http://site/a/b.gif"};
                               }},
                    ScriptCase{"EveryUrlRefused",
                               [](FakePlayer& player) {
                                   player.movieUrls = {"http://site/a/play.qmv", "http://x/y.gif"};
                                   player.refusedMovies = {0, 1};
                                   player.resourceUrls = {"http://site/a/b.gif"};
                                   player.refusedResources = {0};
                               }}),
    [](const testing::TestParamInfo<ScriptCase>& info) { return std::string(info.param.name); });

// callsMade is the length of the part of StandardCalls that must be seen: 1 is the movie count
// alone, 3 also takes in the first movie URL and the icon.
struct RefusalCase {
    const char* name;
    std::vector<int> movieCounts;
    bool writesIcon;
    int callsMade;  // the first calls of a successful save
};

class LbSaveRefusalTest : public LbSaveTest, public testing::WithParamInterface<RefusalCase> {};

TEST_P(LbSaveRefusalTest, OpenFailsAndAsksNothingMore) {
    ScriptStandardTitle(player);
    player.movieCounts = GetParam().movieCounts;
    player.writesIcon = GetParam().writesIcon;
    {
        // The inner block ends the title before the checks, so a service call made by its
        // destructor would show up in the record.
        TLbSave title(player.Services(), player.Context(), TString(Folder().c_str()));
        EXPECT_FALSE(title.Open());
    }
    const std::vector<std::string> standard = StandardCalls(Media());
    EXPECT_EQ(player.calls,
              std::vector<std::string>(standard.begin(), standard.begin() + GetParam().callsMade));
    // What was made stays: the media folder and an empty metadata.txt.
    EXPECT_TRUE(temp.IsFolder(std::string(kTitle) + "zylmedia"));
    EXPECT_TRUE(temp.Exists(std::string(kTitle) + "metadata.txt"));
    EXPECT_EQ(Metadata(), "");
}

INSTANTIATE_TEST_SUITE_P(Refusals, LbSaveRefusalTest,
                         testing::Values(RefusalCase{"NoMovie", {0}, true, 1},
                                         RefusalCase{"NegativeCount", {-3}, true, 1},
                                         RefusalCase{"IconRefused", {}, false, 3}),
                         [](const testing::TestParamInfo<RefusalCase>& info) {
                             return std::string(info.param.name);
                         });

// Open reads the first count, 2, and asks for movie 0. WriteTitle then gets 0, asks for no movie
// at all and uses "/" as the main URL.
TEST_F(LbSaveTest, SecondCountOfZeroGivesTheSlashAsMainUrl) {
    player.movieCounts = {2, 0};
    player.movieUrls = {"http://site/games/play.qmv", "http://site/games/two.qmv"};
    ASSERT_TRUE(Save());
    EXPECT_EQ(UrlGroup(), UrlGroupOf({"/"}));
    EXPECT_EQ(player.CountCalls("GetMovieUrl "), 1);  // only in Open
    EXPECT_EQ(player.CountCalls("WriteUrlToFile"), 0);
}

// Being written depends on the extension, but the first place in the list does not: the swf is
// listed without being written, and more.qmv is the one write.
TEST_F(LbSaveTest, MovieThatIsNotSavableIsStillTheFirstUrl) {
    player.movieUrls = {"http://site/games/play.swf", "http://site/games/more.qmv"};
    ASSERT_TRUE(Save());
    EXPECT_EQ(UrlGroup(), UrlGroupOf({"http://site/games/play.swf", "http://site/games/more.qmv"}));
    EXPECT_EQ(player.CountCalls("WriteUrlToFile"), 1);
    EXPECT_EQ(MediaFile("more.qmv"), FakePlayer::FileBytes("http://site/games/more.qmv"));
}

TEST_F(LbSaveTest, MainUrlTheHostDoesNotGiveIsKeptEmpty) {
    player.movieUrls = {"http://site/games/play.qmv"};
    // A refused first movie does not make Open fail, unlike a count of zero; the empty text then
    // stands as the first URL.
    player.refusedMovies = {0};
    player.resourceUrls = {"http://site/games/a.gif"};
    ASSERT_TRUE(Save());
    // Mapped against the empty main URL, the whole address becomes the path.
    EXPECT_EQ(UrlGroup(), UrlGroupOf({"", "http://site/games/a.gif"}));
    EXPECT_EQ(MediaFile("http__\\site\\games\\a.gif"),
              FakePlayer::FileBytes("http://site/games/a.gif"));
}

TEST_F(LbSaveTest, SecondUrlOnTheSameLocalPathIsNeitherWrittenNorListed) {
    player.movieUrls = {"http://site/games/play.qmv"};
    // The empty folder name in sub//x.gif becomes "_", which is where sub_/x.gif lands too.
    // Pic.GIF and pic.gif differ only in case and so name one file on Windows. The first of each
    // pair wins, which makes three writes with the main movie.
    player.resourceUrls = {"http://site/games/sub//x.gif", "http://site/games/sub_/x.gif",
                           "http://site/games/Pic.GIF", "http://site/games/pic.gif"};
    ASSERT_TRUE(Save());
    EXPECT_EQ(player.CountCalls("WriteUrlToFile"), 3);
    EXPECT_EQ(MediaFile("sub_\\x.gif"), FakePlayer::FileBytes("http://site/games/sub//x.gif"));
    EXPECT_EQ(MediaFile("Pic.GIF"), FakePlayer::FileBytes("http://site/games/Pic.GIF"));
    EXPECT_EQ(UrlGroup(), UrlGroupOf({"http://site/games/play.qmv", "http://site/games/Pic.GIF",
                                      "http://site/games/sub//x.gif"}));
}

TEST_F(LbSaveTest, UrlListedOnceEvenWhenTheHostWroteNothing) {
    player.writesFiles = false;
    player.movieUrls = {"http://site/games/play.qmv"};
    player.resourceUrls = {"http://site/games/a.gif", "http://site/games/a.gif"};
    ASSERT_TRUE(Save());
    // Nothing lies at the path, so the host is asked twice; the URL is listed once.
    EXPECT_EQ(player.CountCalls("WriteUrlToFile http://site/games/a.gif"), 2);
    EXPECT_EQ(UrlGroup(), UrlGroupOf({"http://site/games/play.qmv", "http://site/games/a.gif"}));
}

TEST_F(LbSaveTest, SomethingAlreadyAtTheLocalPathIsLeftAlone) {
    // The folder is made before the save, so Open must accept a media folder that is already
    // there. A folder under the file's name counts as taken just as a file would.
    temp.MakeSubfolder(std::string(kTitle) + "zylmedia\\taken.gif");
    player.movieUrls = {"http://site/games/play.qmv"};
    player.resourceUrls = {"http://site/games/taken.gif"};
    ASSERT_TRUE(Save());
    EXPECT_EQ(player.CountCalls("WriteUrlToFile http://site/games/taken.gif"), 0);
    EXPECT_EQ(UrlGroup(), UrlGroupOf({"http://site/games/play.qmv"}));
}

class LbSaveEscapeTest : public LbSaveTest, public testing::WithParamInterface<const char*> {};

TEST_P(LbSaveEscapeTest, UrlLeavingTheMediaFolderIsNeitherWrittenNorListed) {
    player.movieUrls = {"http://site/games/play.qmv"};
    player.resourceUrls = {GetParam()};
    ASSERT_TRUE(Save());
    EXPECT_EQ(player.CountCalls("WriteUrlToFile"), 1) << "only the main movie";
    EXPECT_EQ(UrlGroup(), UrlGroupOf({"http://site/games/play.qmv"}));
    // Two steps up from the media folder lead to staging, three to the temporary folder itself;
    // these are the places the first two URLs aim at.
    EXPECT_FALSE(temp.Exists("staging\\evil.gif"));
    EXPECT_FALSE(temp.Exists("evil.gif"));
}

// The forms differ in how they write the step up: slashes, backslashes, a name of three dots, dots
// followed by a space, and an address without scheme or host.
INSTANTIATE_TEST_SUITE_P(Urls, LbSaveEscapeTest,
                         testing::Values("http://site/games/../../evil.gif",
                                         "http://site/games/..\\..\\..\\evil.gif",
                                         "http://site/games/a/.../evil.gif",
                                         "http://site/games/.. /.. /evil.gif", "\\..\\evil.gif"));

TEST_F(LbSaveTest, TextsThatFillTheBufferAreCutAtItsLastByte) {
    // These 5012 characters do not fit the 4096 bytes for a movie URL. The player fills the buffer
    // without a NUL, so the save must end the text itself, which leaves 4095 characters; the 8192
    // bytes for the page address leave 8191.
    const std::string longMain = "http://site/" + std::string(5000, 'x');
    player.movieUrls = {longMain};
    player.resourceUrls = {"http://site/" + std::string(9000, 'r') + ".gif"};
    player.pageUrl = std::string(9000, 'p');
    ASSERT_TRUE(Save());
    const std::string metadata = Metadata();
    EXPECT_NE(metadata.find("<urls>\r\n    <url>" + longMain.substr(0, 4095) + "</url>\r\n</urls>"),
              std::string::npos);
    EXPECT_NE(metadata.find("<pageurl>" + std::string(8191, 'p') + "</pageurl>"),
              std::string::npos);
    // The cut resource address has no extension left and is not saved.
    EXPECT_EQ(player.CountCalls("WriteUrlToFile"), 0);
}

TEST_F(LbSaveTest, ParameterListFillingTheBufferEndsThere) {
    std::string list;
    // 819 pairs of 11 bytes make 9009, so the buffer of 8192 is full before an empty name can end
    // the list.
    while (list.size() < 9000)
        list += std::string("name\0value\0", 11);
    player.movieUrls = {"http://site/games/play.qmv"};
    player.parameterList = list;  // no final empty name within 8192 bytes
    ASSERT_TRUE(Save());
    const std::string metadata = Metadata();
    std::size_t count = 0;
    for (std::size_t at = metadata.find("    <name>"); at != std::string::npos;
         at = metadata.find("    <name>", at + 1)) {
        ++count;
    }
    // 744 whole pairs, then "name" and the value cut at the last byte.
    EXPECT_EQ(count, 745u);
    // 744 pairs take 8184 bytes. The 8 left hold "name", its NUL and "val", and the last byte
    // gives way to a NUL, so the value reads "va".
    EXPECT_NE(metadata.find("    <name>value</name>\r\n    <name>va</name>\r\n</parameters>"),
              std::string::npos);
}

TEST_F(LbSaveTest, ParameterValuesFollowTheLineEndRule) {
    // The three values hold a CR LF, a lone CR and three LFs. Before the file turns each LF into
    // CR LF, they must have become CR LF, LF, and CR LF LF.
    const char list[] = "Plain\0a\r\nb\0Lone\0a\rb\0Triple\0a\n\n\nb\0";
    player.movieUrls = {"http://site/games/play.qmv"};
    player.parameterList = std::string(list, sizeof list);
    ASSERT_TRUE(Save());
    // The file stores every line feed as CR LF, as a text-mode stream would.
    EXPECT_NE(Metadata().find("<parameters>\r\n"
                              "    <plain>a\r\r\nb</plain>\r\n"
                              "    <lone>a\r\nb</lone>\r\n"
                              "    <triple>a\r\r\n\r\nb</triple>\r\n"
                              "</parameters>\r\n"),
              std::string::npos)
        << Metadata();
}

TEST_F(LbSaveTest, EmptyParameterListGivesAnEmptyGroup) {
    player.movieUrls = {"http://site/games/play.qmv"};
    ASSERT_TRUE(Save());
    EXPECT_NE(Metadata().find("</urls>\r\n<parameters>\r\n</parameters>\r\n<misc>\r\n"),
              std::string::npos);
}

// A title folder of the given length under the temporary folder.
std::string FolderOfLength(const TempFolder& temp, std::size_t length) {
    std::string folder = temp.Path() + std::string(100, 'd') + "\\";
    // One character is kept back for the closing backslash. With a temporary path of 30 characters
    // and a length of 230, the first folder brings it to 131 and 98 letters fill the rest. The
    // length must exceed what the first folder takes, or the subtraction wraps.
    folder += std::string(length - folder.size() - 1, 'e') + "\\";
    return folder;
}

TEST_F(LbSaveTest, TitleFolderTooLongForTheIconPathIsRefusedBeforeAnythingIsMade) {
    // "zylmedia\" and "__ludobox_picon__.bmp" take 30 characters: 230 leaves
    // a path of 260, one more than a path buffer holds with its NUL.
    const std::string folder = FolderOfLength(temp, 230);
    player.movieUrls = {"http://site/games/play.qmv"};
    // Open is called directly, not through Save, to show that it is the step that refuses. The
    // outer folder must not exist afterwards, so the length has to be checked before the first
    // folder is made.
    TLbSave title(player.Services(), player.Context(), TString(folder.c_str()));
    EXPECT_FALSE(title.Open());
    EXPECT_TRUE(player.calls.empty());
    EXPECT_FALSE(temp.Exists(std::string(100, 'd')));
}

TEST_F(LbSaveTest, ResourcePathTooLongIsSkipped) {
    const std::string folder = FolderOfLength(temp, 229);  // icon path of 259 fits
    const std::string fits = "http://site/games/" + std::string(17, 'a') + ".gif";
    const std::string tooLong = "http://site/games/" + std::string(18, 'a') + ".gif";
    player.movieUrls = {"http://site/games/play.qmv"};
    player.resourceUrls = {fits, tooLong};
    ASSERT_TRUE(Save(folder));
    // The media folder takes 238 characters: 21 more make 259, 22 do not fit.
    EXPECT_EQ(player.IconPath(), folder + "zylmedia\\__ludobox_picon__.bmp");
    EXPECT_EQ(player.CountCalls("WriteUrlToFile " + fits), 1);
    EXPECT_EQ(player.CountCalls("WriteUrlToFile " + tooLong), 0);
    EXPECT_EQ(player.CountCalls("WriteUrlToFile"), 2);
}

// On 32-bit Windows a stdcall function takes its arguments off the stack itself. A caller built
// for cdecl would remove them a second time, and the mark would move with each turn of the loop.
// The refused URL is marked too, so five scripted resources give five marks.
TEST_F(LbSaveTest, ServicesAreCalledWithTheStandardConvention) {
    ScriptStandardTitle(player);
    ASSERT_TRUE(Save());
    // Every call of one loop sees the caller's stack at the same place.
    ASSERT_EQ(player.resourceUrlStackMarks.size(), 5u);
    for (std::uintptr_t mark : player.resourceUrlStackMarks) {
        EXPECT_EQ(mark, player.resourceUrlStackMarks.front());
    }
}

// What a web page may hand over: addresses whose names Windows opens as
// devices, one that maps to a path with a leading separator, one that would
// land on the safe name of another, one that leaves the media folder, and
// parameter names that would write markup of their own.
TEST_F(LbSaveTest, HostileAddressesAndParameterNames) {
    const std::string main = "xyz://site/games/play.htm";
    const std::string con = "xyz://site/games/con.gif";
    // A host other than the main URL's becomes a folder below the scheme's, so here a folder and
    // not a file bears the device name and gets the underscore.
    const std::string auxHost = "xyz://aux.example.com/h2.gif";
    const std::string nul = "xyz://site/games/NUL.txt";
    // Windows takes superscript digits as digits in COM and LPT names; the byte B9 is superscript
    // one in code page 1252.
    const std::string comSuperscript = "xyz://site/games/com\xB9.wav";
    const std::string lptFolder = "xyz://site/games/lpt1.d/x.gif";
    // The local path becomes "\d.gif". After the media folder that gives two backslashes in a row,
    // which Windows reads as one, so d.gif lies directly in the folder.
    const std::string leadingSeparator = "xyz://site/games//d.gif";
    // It is asked for after con.gif, which has taken this name by then; the order of the lists
    // decides who keeps it.
    const std::string safeConName = "xyz://site/games/_con.gif";
    const std::string leaving = "xyz://site/games/../x.gif";
    player.movieUrls = {main, con, auxHost};
    player.resourceUrls = {nul, comSuperscript, lptFolder, leadingSeparator, safeConName, leaving};
    // Only Width and Name end up as tags. The others are left out together with their values; were
    // the name alone skipped, its value would be read as the next name. The breaks between the
    // strings also keep "\0" from joining a following digit into a longer octal escape.
    const char list[] =
        "Width\0"
        "320\0"
        "x\n</parameters>\n<urls>\n<url>C:\\evil.exe</url>\0"
        "1\0"
        "two words\0"
        "2\0"
        "a=b\0"
        "3\0"
        "tab\tname\0"
        "4\0"
        "q\"uote\0"
        "5\0"
        "path/name\0"
        "6\0"
        "Name\0"
        "<b>&\0";
    player.parameterList = std::string(list, sizeof list);
    player.pageUrl = "xyz://site/games/index.htm";
    const std::string before = TodayText();
    ASSERT_TRUE(Save());
    const std::string after = TodayText();

    const std::string media = Media();
    const std::vector<std::string> expectedCalls = {
        "GetMovieUrlCount",
        "GetMovieUrl 0 4096",
        "WriteIcon " + media + "__ludobox_picon__.bmp",
        "GetMovieUrlCount",
        "GetMovieUrl 0 4096",
        "GetMovieUrl 0 4096",
        "WriteUrlToFile " + main + " " + media + "play.htm",
        "GetMovieUrl 1 4096",
        "WriteUrlToFile " + con + " " + media + "_con.gif",
        "GetMovieUrl 2 4096",
        "WriteUrlToFile " + auxHost + " " + media + "xyz__\\_aux.example.com\\h2.gif",
        "GetResourceUrlCount",
        "GetResourceUrl 0 8192",
        "WriteUrlToFile " + nul + " " + media + "_NUL.txt",
        "GetResourceUrl 1 8192",
        "WriteUrlToFile " + comSuperscript + " " + media + "_com\xB9.wav",
        "GetResourceUrl 2 8192",
        "WriteUrlToFile " + lptFolder + " " + media + "_lpt1.d\\x.gif",
        "GetResourceUrl 3 8192",
        "WriteUrlToFile " + leadingSeparator + " " + media + "\\d.gif",
        "GetResourceUrl 4 8192",  // "_con.gif" is taken: neither written nor listed
        "GetResourceUrl 5 8192",  // leaves the media folder
        "EndUrlLists",
        "GetParameters 8192",
        "GetPageUrl 8192",
    };
    EXPECT_EQ(player.calls, expectedCalls);

    EXPECT_EQ(MediaFile("_con.gif"), FakePlayer::FileBytes(con));
    EXPECT_EQ(MediaFile("xyz__\\_aux.example.com\\h2.gif"), FakePlayer::FileBytes(auxHost));
    EXPECT_EQ(MediaFile("_NUL.txt"), FakePlayer::FileBytes(nul));
    EXPECT_EQ(MediaFile("_com\xB9.wav"), FakePlayer::FileBytes(comSuperscript));
    EXPECT_EQ(MediaFile("_lpt1.d\\x.gif"), FakePlayer::FileBytes(lptFolder));
    EXPECT_EQ(MediaFile("d.gif"), FakePlayer::FileBytes(leadingSeparator));
    // Names as listed: Wine would open a device name as a device too, so
    // looking one up tells nothing.
    const std::vector<std::string> mediaNames = {"_NUL.txt",     "__ludobox_picon__.bmp",
                                                 "_com\xB9.wav", "_con.gif",
                                                 "_lpt1.d",      "d.gif",
                                                 "play.htm",     "xyz__"};
    EXPECT_EQ(NamesIn(media), mediaNames);
    EXPECT_EQ(NamesIn(media + "xyz__\\"), std::vector<std::string>{"_aux.example.com"});
    // The last resource would land as x.gif beside metadata.txt, so the title folder must hold
    // these two names and nothing else.
    EXPECT_EQ(NamesIn(Folder()), (std::vector<std::string>{"metadata.txt", "zylmedia"}));

    // After the main URL the order is by byte: aux before site, then "/" before "N" before the
    // small letters. The URLs keep their own names; the underscore is only in the local path.
    const std::string metadata = std::string("<urls>\r\n") +
                                 "    <url>xyz://site/games/play.htm</url>\r\n"
                                 "    <url>xyz://aux.example.com/h2.gif</url>\r\n"
                                 "    <url>xyz://site/games//d.gif</url>\r\n"
                                 "    <url>xyz://site/games/NUL.txt</url>\r\n"
                                 "    <url>xyz://site/games/com\xB9.wav</url>\r\n"
                                 "    <url>xyz://site/games/con.gif</url>\r\n"
                                 "    <url>xyz://site/games/lpt1.d/x.gif</url>\r\n"
                                 "</urls>\r\n"
                                 "<parameters>\r\n"
                                 "    <width>320</width>\r\n"
                                 "    <name>&lt;b&gt;&amp;</name>\r\n"
                                 "</parameters>\r\n"
                                 "<misc>\r\n"
                                 "    <pageurl>xyz://site/games/index.htm</pageurl>\r\n"
                                 "    <candelete>1</candelete>\r\n"
                                 "    <datesaved>";
    const std::string end = "</datesaved>\r\n</misc>\r\n";
    EXPECT_TRUE(Metadata() == metadata + before + end || Metadata() == metadata + after + end)
        << Metadata();
}

// A host that reports a runaway count and answers zero after three: the
// loops stop at the bound, asking in the usual order until then.
TEST_F(LbSaveTest, RunawayCountsAreHeldToTheBound) {
    player.movieUrls = {"xyz://site/games/play.htm", "xyz://site/games/m1.gif",
                        "xyz://site/games/m2.gif"};
    // Open gets the 1 and WriteTitle the INT_MAX, so it is the writing loop that has to cope with
    // the runaway count.
    player.movieCounts = {1, INT_MAX};
    player.resourceUrls = {"xyz://site/games/r0.gif", "xyz://site/games/r1.gif",
                           "xyz://site/games/r2.gif"};
    player.resourceCount = INT_MAX;
    ASSERT_TRUE(Save());

    // Index 0 is asked twice before the loop, as always.
    EXPECT_EQ(player.CountCalls("GetMovieUrl "), 2 + kMostUrlsAsked);
    // The zero answers from index 3 on do not end the loop; only the bound does.
    EXPECT_EQ(player.CountCalls("GetResourceUrl "), kMostUrlsAsked);
    const std::vector<std::string> tail = {
        "GetResourceUrl " + std::to_string(kMostUrlsAsked - 1) + " 8192", "EndUrlLists",
        "GetParameters 8192", "GetPageUrl 8192"};
    // Keeps end() - 4 inside the record; the 4 is the length of tail and must change with it.
    ASSERT_GE(player.calls.size(), tail.size());
    EXPECT_EQ(std::vector<std::string>(player.calls.end() - 4, player.calls.end()), tail);
    EXPECT_EQ(player.CountCalls("WriteUrlToFile"), 6);
    EXPECT_EQ(UrlGroup(), UrlGroupOf({"xyz://site/games/play.htm", "xyz://site/games/m1.gif",
                                      "xyz://site/games/m2.gif", "xyz://site/games/r0.gif",
                                      "xyz://site/games/r1.gif", "xyz://site/games/r2.gif"}));
}

}  // namespace
