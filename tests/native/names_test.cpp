// Names and web addresses: safe file and folder names, the url form, and the
// two rules that map a resource's address to a relative path.
#include <gtest/gtest.h>

#include <string>

#include "core/Allocation.h"
#include "core/Names.h"
#include "core/String.h"

namespace {

struct TextCase {
    const char* input;
    const char* expected;
};

struct UrlCase {
    const char* base;
    const char* url;
    const char* expected;
};

TEST(SafeFileNameTest, ReplacesTheElevenUnsafeCharacters) {
    const TextCase cases[] = {
        {"a:b/c?d", "a_b_c_d"},
        {"50%*", "50__"},
        {"x<y>|z", "x_y__z"},
        {"$\\\"", "___"},
        {"$%\\/:*?\"<>|", "___________"},
        {"plain name.txt", "plain name.txt"},
        {" keeps 'quotes' & spaces ", " keeps 'quotes' & spaces "},
        {"", ""},
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.input);
        EXPECT_STREQ(c.expected, SafeFileName(c.input).CStr());
    }
}

TEST(SafeFolderNameTest, TrimsReplacesAndCuts) {
    const std::string forty = "abcdefghijklmnopqrstuvwxyz0123456789ABCD";
    const std::string spaceAtCut = std::string(27, 'x') + " tail";
    const std::string cutBeforeTail = std::string(27, 'x');
    const TextCase cases[] = {
        {"   ", "_"},
        {"", "_"},
        {" My Games ", "My Games"},
        {"\t\r\n Arcade\n", "Arcade"},
        {"\vTab", "_Tab"},  // vertical tab is no white space here, but a control byte
        {forty.c_str(), "abcdefghijklmnopqrstuvwxyz01"},
        {spaceAtCut.c_str(), cutBeforeTail.c_str()},  // trimmed again after the cut
        {"Who? What: Why*", "Who_ What_ Why_"},
        {"/", "_"},
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.input);
        EXPECT_STREQ(c.expected, SafeFolderName(c.input).CStr());
    }
}

// A folder name must never be the folder itself or its parent, whatever
// Windows makes of trailing dots and spaces.
TEST(SafeFolderNameTest, NamesOfDotsOnlyBecomeAnUnderscore) {
    const std::string dotAtCut = "." + std::string(27, ' ') + "tail";
    const TextCase cases[] = {
        {".", "_"},     {"..", "_"},
        {" .. ", "_"},  {"...", "_"},
        {". .", "_"},   {dotAtCut.c_str(), "_"},  // ". " and spaces once cut to 28
        {"..a", "..a"}, {".hidden", ".hidden"},
        {"a.", "a"},    {"a..", "a"},
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.input);
        EXPECT_STREQ(c.expected, SafeFolderName(c.input).CStr());
    }
}

// Windows drops a component's trailing blanks and dots in some places and
// keeps them in others: a name that ended in one could be two folders, or
// none. Every folder name is one that Windows keeps exactly as made.
TEST(SafeFolderNameTest, NeverEndsInABlankOrADot) {
    const std::string huck2 = "The Adventures of Huck Finn 2";
    const std::string xs27(27, 'x');
    const std::string dotAtCut = xs27 + ".tail";
    const std::string xs24(24, 'x');
    const std::string blanksAndDotsAtCut = xs24 + " . .tail";
    // A device gets "_" before it, and is cut and trimmed once more.
    const std::string ys22(22, 'y');
    const std::string deviceDotAtCut = "aux." + ys22 + ".z";
    const std::string deviceDotAtCutFolder = "_aux." + ys22;
    const TextCase cases[] = {
        {huck2.c_str(), "The Adventures of Huck Finn"},
        {"The Adventures of Huck Finn 3", "The Adventures of Huck Finn"},
        {dotAtCut.c_str(), xs27.c_str()},
        {blanksAndDotsAtCut.c_str(), xs24.c_str()},
        {"Pinball.", "Pinball"},
        {"Pinball . .", "Pinball"},
        {"Pin.ball", "Pin.ball"},
        {"..Pinball", "..Pinball"},
        {"\x01\x1f", "__"},
        {"Pin\x07"
         "ball\x1b",
         "Pin_ball_"},
        {"tab\tinside", "tab_inside"},
        {"\x7f\xff", "\x7f\xff"},  // DEL and 8-bit bytes are allowed
        {deviceDotAtCut.c_str(), deviceDotAtCutFolder.c_str()},
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.input);
        const TString folder = SafeFolderName(c.input);
        EXPECT_STREQ(c.expected, folder.CStr());
        const char last = folder.CStr()[folder.Length() - 1];
        EXPECT_TRUE(last != ' ' && last != '.');
    }
}

// A name that could not be made stays invalid: it never becomes "_" or a
// path of its own.
TEST(SafeFolderNameTest, AnInvalidNameStaysInvalid) {
    AllocationFaults::FailAfter(0);
    TString invalid("lost");
    AllocationFaults::Reset();
    ASSERT_FALSE(invalid.IsValid());
    EXPECT_FALSE(SafeFolderName(invalid).IsValid());
    EXPECT_FALSE(SafeFileName(invalid).IsValid());
    EXPECT_FALSE(UrlFolder(invalid).IsValid());
}

// Whichever block of the work is refused, a media path is the right one or
// invalid: the url's own folders never stand in for the main movie's folder.
TEST(UrlToMediaPathTest, ARefusedBlockGivesTheRightPathOrNone) {
    const char* base = "xyz://site/arcade/moonland17.vng";
    const char* url = "xyz://site/arcade/moonland17/moonland17.qmc";
    const TString expected = UrlToMediaPath(base, url);
    ASSERT_STREQ("moonland17\\moonland17.qmc", expected.CStr());
    for (long refused = 0; refused < 12; ++refused) {
        SCOPED_TRACE(refused);
        AllocationFaults::FailAfter(refused);
        const TString path = UrlToMediaPath(base, url);
        AllocationFaults::Reset();
        EXPECT_TRUE(!path.IsValid() || path == expected) << path.CStr();
    }
}

TEST(UrlFormTest, CutsAtTheLastQuestionMarkAndTurnsSeparatorsIntoSlashes) {
    const TextCase cases[] = {
        {"C:\\x\\y.bin?z", "C//x/y.bin"},
        {"xyz://site/a?b/c?d", "xyz///site/a?b/c"},
        {"xyz://site/a/b.htm", "xyz///site/a/b.htm"},
        {"?all gone", ""},
        {"", ""},
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.input);
        EXPECT_STREQ(c.expected, ToUrlForm(c.input).CStr());
    }
    EXPECT_STREQ("", ToUrlForm(nullptr).CStr());
}

TEST(UrlFolderTest, KeepsEverythingUpToTheLastSlash) {
    const TextCase cases[] = {
        {"xyz://site/games/play.htm", "xyz://site/games/"},
        {"xyz://site/games/", "xyz://site/games/"},
        {"C:\\games\\play.htm", ""},  // only "/" counts
        {"play.htm", ""},
        {"", ""},
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.input);
        EXPECT_STREQ(c.expected, UrlFolder(c.input).CStr());
    }
}

TEST(UrlToMediaPathTest, MapsAddressesToPathsInTheMediaFolder) {
    const UrlCase cases[] = {
        {"xyz://site/games/play.htm", "xyz://site/games/pinball/pin.bin?v=2", "pinball\\pin.bin"},
        {"xyz://site/games/play.htm", "xyz://other/x/y.bin", "xyz__\\other\\x\\y.bin"},
        {"xyz://site/games/play.htm", "xyz://site/gamesx/b.bin", "xyz__\\site\\gamesx\\b.bin"},
        {"xyz://site/a/page.htm", "xyz://site/a/b//c.bin", "b_\\c.bin"},
        {"xyz://site/a/page.htm?x=1/2", "xyz://site/a/c.bin", "c.bin"},
        {"xyz://site/a/page.htm", "xyz://site/a/dir/", "dir\\"},
        {"xyz://site/a/page.htm", "xyz://site/a/", ""},
        // A base without any "/": nothing is dropped, the whole url is mapped.
        {"page.htm", "xyz://site/a/b.bin", "xyz__\\site\\a\\b.bin"},
        {"", "C:\\x\\y.bin?z", "C_\\x\\y.bin"},
        // The rule keeps every other byte: containment is checked by the caller.
        {"xyz://site/a/page.htm", "xyz://site/a/../../x.bin", "..\\..\\x.bin"},
    };
    for (const UrlCase& c : cases) {
        SCOPED_TRACE(std::string(c.base) + " | " + c.url);
        EXPECT_STREQ(c.expected, UrlToMediaPath(c.base, c.url).CStr());
    }
    EXPECT_STREQ("", UrlToMediaPath(nullptr, nullptr).CStr());
}

TEST(UrlToRelativePathTest, FollowsTheEarlierVersionsRule) {
    const UrlCase cases[] = {
        {"xyz://site/games/play.htm", "xyz://site/games/pinball/pin.bin?v=2", "pinball\\pin.bin"},
        {"xyz://site/games/play.htm", "xyz://site/gamesx/b.bin", "x\\b.bin"},
        {"xyz://site/games/play.htm", "xyz://other/x/y.bin", "other\\x\\y.bin"},
        {"xyz://site/games/play.htm?dir=/x/", "xyz://site/games/a.bin", "a.bin"},
        // A base without "/" is cut after its last backslash.
        {"C:\\games\\play.htm", "C:\\games\\sub\\a.bin", "sub\\a.bin"},
        // A base with neither separator gives the empty text.
        {"play.htm", "xyz://site/x.bin", ""},
        {"", "xyz://site/x.bin", ""},
        // Doubled backslashes collapse, pair by pair, until none is left.
        {"q/", "a//b", "a_\\b"},
        {"q/", "a///b", "a__\\b"},
        {"q/", "a////b", "a_\\_\\b"},
        {"q/", "x:\\y", "x_\\y"},
    };
    for (const UrlCase& c : cases) {
        SCOPED_TRACE(std::string(c.base) + " | " + c.url);
        EXPECT_STREQ(c.expected, UrlToRelativePath(c.base, c.url).CStr());
    }
    EXPECT_STREQ("", UrlToRelativePath(nullptr, nullptr).CStr());
}

}  // namespace
