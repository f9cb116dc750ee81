// The whole content update over an earlier catalogue as a user or another
// program may have left it: key names up to the longest the registry allows,
// a title and a category named like devices, a title named like the order
// file, parameter names that would write markup. Every title is migrated and
// filed, every file is moved, and the log says exactly that.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "tests/wine/support/EarlierLibrary.h"
#include "tests/wine/support/RegistrySandbox.h"
#include "tests/wine/support/TempFolder.h"
#include "tests/wine/support/TextOnDisk.h"
#include "updater/UpdateLudobox.h"

namespace {

int g_rescues = 0;

bool RecordRescue(std::FILE* log, const TUpdateContext&, TUpdateJournal&, const TCatalogueKeys&,
                  TTitlesLeft&) {
    ++g_rescues;
    std::fprintf(log, "rescue\n");
    return true;
}

class HostileCatalogueTest : public testing::Test {
protected:
    void SetUp() override { g_rescues = 0; }

    std::string Console() const { return root.PathOf("Old\\"); }
    std::string Library() const { return root.PathOf("New\\"); }

    RegistrySandbox sandbox;
    TempFolder root;
};

// A file of the earlier library: where it was, where it must be now, and its bytes.
struct Move {
    std::string old;
    std::string filed;
    std::string bytes;
};

TEST_F(HostileCatalogueTest, EveryTitleIsMigratedFiledAndLoggedWithAllItsFiles) {
    EarlierLibrary earlier(Console());
    // Keys of the categories, walked from the last: "c3", the long one, "c1".
    // The files themselves carry names the earlier version could have kept
    // on Windows: only display names, keys and parameter names are hostile.
    earlier.Category("Sports");
    earlier.Title("con.txt", "xyz://site/games/conquest.vng");
    earlier.Title("Pinball", "xyz://site/games/pinball.vng")
        .TitleKey("t2" + std::string(253, 'p'))
        .Position(3)
        .With("xyz://site/games/pinball/table.bin")
        .UrlKey("u1" + std::string(253, 'u'))
        .With("xyz://site/games/pinball/ball.bin")
        .With("xyz://site/games/pinball/flip.bin")
        .UrlKey("u3" + std::string(40, 'u'))
        .Parameter("Width", "400")
        .Parameter(std::string(200, 'P'), "long")
        .Parameter("two words", "1")
        .Parameter("a<b", "2")
        .Parameter("q=1", "3")
        .Parameter("Name", "Pin");
    // The earlier version could not have kept a folder named "Aux".
    earlier.Title("Aux", "xyz://site/games/auxiliary.vng").MovieDir("t_aux\\");
    earlier.Category("CON").CategoryKey("c2" + std::string(253, 'c'));
    earlier.Title("Chess", "xyz://site/board/chess.vng");
    earlier.Category("Arcade");
    earlier.Title("MetaData.txt", "xyz://site/arcade/meta.vng");
    ASSERT_TRUE(earlier.Write());
    ASSERT_TRUE(RecordLibraryFolder(Library()));

    // Where each title is filed: category folder and title folder.
    const std::map<std::string, std::string> filedAt = {
        {"con.txt", "Sports\\_con.txt"},
        {"Pinball", "Sports\\Pinball"},
        {"Aux", "Sports\\_Aux"},
        {"Chess", "_CON\\Chess"},
        {"MetaData.txt", "Arcade\\metadata.txt #2"},
    };
    std::vector<Move> moves;
    for (const EarlierCategory& category : earlier.Categories()) {
        for (const EarlierTitle& title : category.titles) {
            const std::string oldFolder = "Old\\Content\\Zylmedia\\" + title.movieDir;
            const std::string media = "New\\content\\" + filedAt.at(title.name) + "\\zylmedia\\";
            for (const EarlierFile& file : title.files)
                moves.push_back({oldFolder + file.path, media + file.path, file.bytes});
            moves.push_back({oldFolder + title.iconFile, media + "__ludobox_picon__.bmp",
                             root.ReadBytes(oldFolder + title.iconFile)});
        }
    }
    ASSERT_EQ(moves.size(), 13u);

    RunContentUpdate(nullptr, RecordRescue);

    EXPECT_EQ(OnDisk("Updating Titles:\n"
                     "Success - [Arcade: metadata.txt #2]\n"
                     "Success - [_CON: Chess]\n"
                     "Success - [Sports: _Aux]\n"
                     "Success - [Sports: Pinball]\n"
                     "Success - [Sports: _con.txt]\n"
                     "Removing default category: cartoons\n"
                     "Removing default category: classics\n"
                     "Removing default category: favorites\n"
                     "Removing default category: games\n"
                     "Removing default category: more\n"
                     "Removing default category: puzzles\n"
                     "Done.\n\n"
                     "rescue\n"),
              root.ReadBytes("New\\UpgradeLog.txt"));
    EXPECT_EQ(g_rescues, 1);

    for (const Move& move : moves) {
        EXPECT_EQ(root.ReadBytes(move.filed), move.bytes) << move.filed;
        EXPECT_FALSE(root.Exists(move.old)) << move.old;
    }
    for (const auto& title : filedAt) {
        const std::string staged =
            "New\\staging\\" + title.second.substr(title.second.find('\\') + 1);
        EXPECT_FALSE(root.Exists(staged)) << staged;
    }

    // The order files: one per category folder, none taken by a title; the
    // title behind the longest key keeps the position it was given.
    EXPECT_EQ(root.ReadBytes("New\\content\\Sports\\metadata.txt"), "_con.txt, _Aux, Pinball\r\n");
    EXPECT_EQ(root.ReadBytes("New\\content\\_CON\\metadata.txt"), "Chess\r\n");
    EXPECT_FALSE(root.IsFolder("New\\content\\Arcade\\metadata.txt"));
    EXPECT_EQ(root.ReadBytes("New\\content\\Arcade\\metadata.txt"), "metadata.txt #2\r\n");

    // Every url behind a long key moved and is listed; only the parameters
    // whose names can stand as element names are written, long ones included.
    const std::string pinball = root.ReadBytes("New\\content\\Sports\\Pinball\\metadata.txt");
    const std::string longName(200, 'p');
    EXPECT_EQ(pinball.find("<urls>\r\n"
                           "    <url>xyz://site/games/pinball.vng</url>\r\n"
                           "    <url>xyz://site/games/pinball/ball.bin</url>\r\n"
                           "    <url>xyz://site/games/pinball/flip.bin</url>\r\n"
                           "    <url>xyz://site/games/pinball/table.bin</url>\r\n"
                           "</urls>\r\n"
                           "<parameters>\r\n"
                           "    <name>Pin</name>\r\n"
                           "    <" +
                           longName + ">long</" + longName +
                           ">\r\n"
                           "    <width>400</width>\r\n"
                           "</parameters>\r\n"),
              0u)
        << pinball;
}

}  // namespace
