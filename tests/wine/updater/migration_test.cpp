// The migration of the earlier version's titles: each rebuilt as a title
// folder in the staging folder, filed in its category folder and logged.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "core/Allocation.h"
#include "core/Names.h"
#include "core/RegKey.h"
#include "tests/wine/support/EndState.h"
#include "tests/wine/support/FileBytes.h"
#include "tests/wine/updater/update_scene.h"
#include "updater/CatalogueKeys.h"
#include "updater/CatalogueTranscript.h"
#include "updater/DoUpdate2.h"
#include "updater/FeaturedTitles.h"
#include "updater/UpdateMovieAction.h"

namespace {

std::vector<std::string> g_progress;

void LUDOBOX_STDCALL RecordProgress(const char* text) {
    g_progress.push_back(text);
}

// Runs the update pass with a log; returns the log as on disk.
std::string RunUpdate(const UpdateScene& scene) {
    g_progress.clear();
    const std::string logPath = scene.disk.PathOf("UpgradeLog.txt");
    FILE* log = std::fopen(logPath.c_str(), "w");
    EXPECT_NE(nullptr, log);
    UpdateRun run;
    TCatalogueTranscript transcript;
    TCatalogueKeys readKeys;
    TUpdateMovieAction action(run.context, run.journal, transcript, readKeys);
    action.Walk(RecordProgress, log);
    if (log != nullptr)
        std::fclose(log);
    return scene.disk.ReadBytes("UpgradeLog.txt");
}

const char kPinballUrl[] = "xyz://site/games/pinball.vng";

std::string Filed(const std::string& relative) {
    return UpdateScene::Filed("Sports", relative);
}
std::string Staged(const std::string& relative) {
    return UpdateScene::Staged(relative);
}
std::string Old(const std::string& relative) {
    return UpdateScene::OldMedia("Pin_Ball\\" + relative);
}

// The title "Pin/Ball" of the category "Sports" (keys c1 and t1), kept by the
// earlier version in "Pin_Ball\" with its movie "pinball.vng" and its icon.
EarlierTitle& AddPinball(UpdateScene& scene, const std::string& sourceUrl = kPinballUrl) {
    scene.earlier.Category("Sports").Title("Pin/Ball", sourceUrl);
    return scene.earlier.LastTitle();
}

// The log's line for a file the title names that is not in its old folder.
std::string NotMigrated(const UpdateScene& scene, const std::string& relative) {
    return "Not migrated: " + scene.disk.PathOf("Console\\content\\zylmedia\\" + relative) + "\r\n";
}

// The log's line for a title that stays in the earlier library.
std::string LeftFor(const std::string& why) {
    return "Left in the earlier library: " + why + "\r\n";
}

void RenameOldFile(EarlierTitle& title, const std::string& from, const std::string& to) {
    for (EarlierFile& file : title.files) {
        if (file.path == from)
            file.path = to;
    }
}

void DropOldFile(EarlierTitle& title, const std::string& path) {
    for (auto at = title.files.begin(); at != title.files.end(); ++at) {
        if (at->path == path) {
            title.files.erase(at);
            return;
        }
    }
}

void SetTitleItem(const UpdateScene& scene, const std::string& item, const std::string& value) {
    scene.registry.SetDefaultValue(UpdateScene::TitlePath("c1", "t1") + "\\" + item, value);
}

// A migrated metadata.txt: the lines written before the total size, then the
// size and the closing line. The size counts every file of the title folder
// at that moment, metadata.txt included with every line written before it.
void ExpectMetadata(const std::string& written, size_t mediaBytes, const std::string& actual) {
    const size_t size = mediaBytes + written.size();
    EXPECT_EQ(
        written + "    <vntotalsize>" + std::to_string(size) + "</vntotalsize>\r\n</misc>\r\n",
        actual);
}

}  // namespace

TEST(TitleMigration, RebuildsFilesAndFilesTheTitleByteForByte) {
    UpdateScene scene;
    EarlierTitle& title = AddPinball(scene);
    scene.earlier.With("xyz://site/games/levels/one.bin")
        .With("xyz://site/games/sub/x.bin")    // kept under its flattened name
        .With("xyz://site/games/missing.bin")  // its file is gone
        .With("xyz://site/games/data.bin?v=2")
        .Parameter("Width", " 400 ")
        .Parameter("bgcolor", "#FFFFFF")
        .Parameter("Align", "\tleft\r\n")
        .Parameter("quote", "a<b & \"c\"");
    title.urlTable.push_back(kPinballUrl);  // the main url once more
    title.pageUrl = "xyz://site/games/page.htm?a=1&b=2";
    RenameOldFile(title, "sub\\x.bin", "sub_x.bin");
    RenameOldFile(title, "data.bin?v=2", "data.bin");
    DropOldFile(title, "missing.bin");
    scene.WriteEarlier();
    scene.registry.MakeKey(UpdateScene::TitlePath("c1", "t1") + "\\urltable\\u9");  // no "from"

    // Where each old file goes in the media folder.
    const struct {
        const char* old;
        const char* media;
    } moves[] = {
        {"pinball.vng", "pinball.vng"},
        {"icon.bmp", "__ludobox_picon__.bmp"},
        {"levels\\one.bin", "levels\\one.bin"},
        {"sub_x.bin", "sub\\x.bin"},
        {"data.bin", "data.bin"},
    };
    std::vector<std::string> bytes;
    size_t mediaBytes = 0;
    for (const auto& move : moves) {
        bytes.push_back(scene.disk.ReadBytes(Old(move.old)));
        ASSERT_FALSE(bytes.back().empty()) << move.old;
        mediaBytes += bytes.back().size();
    }

    EXPECT_EQ("Success - [Sports: Pin_Ball]\r\n" + NotMigrated(scene, "Pin_Ball\\missing.bin"),
              RunUpdate(scene));
    EXPECT_EQ(std::vector<std::string>{"Sports: Pin/Ball"}, g_progress);

    const std::string written =
        "<urls>\r\n"
        "    <url>xyz://site/games/pinball.vng</url>\r\n"
        "    <url>xyz://site/games/data.bin?v=2</url>\r\n"
        "    <url>xyz://site/games/levels/one.bin</url>\r\n"
        "    <url>xyz://site/games/sub/x.bin</url>\r\n"
        "</urls>\r\n"
        "<parameters>\r\n"
        "    <align>left</align>\r\n"
        "    <width>400</width>\r\n"
        "    <bgcolor>#FFFFFF</bgcolor>\r\n"
        "    <quote>a&lt;b &amp; &quot;c&quot;</quote>\r\n"
        "</parameters>\r\n"
        "<misc>\r\n"
        "    <candelete>1</candelete>\r\n"
        "    <datesaved>2003-05-17</datesaved>\r\n"
        "    <pageurl>xyz://site/games/page.htm?a=1&amp;b=2</pageurl>\r\n";
    ExpectMetadata(written, mediaBytes, scene.disk.ReadBytes(Filed("Pin_Ball\\metadata.txt")));

    for (size_t i = 0; i < sizeof moves / sizeof moves[0]; ++i) {
        SCOPED_TRACE(moves[i].old);
        EXPECT_EQ(bytes[i], scene.disk.ReadBytes(
                                Filed(std::string("Pin_Ball\\zylmedia\\") + moves[i].media)));
        EXPECT_FALSE(scene.disk.Exists(Old(moves[i].old)));
    }
    EXPECT_FALSE(scene.disk.Exists(Filed("Pin_Ball\\zylmedia\\missing.bin")));
    EXPECT_FALSE(scene.disk.Exists(Staged("Pin_Ball")));
}

TEST(TitleMigration, MainUrlFallsBackToTheMovieFileAndEmptyItemsStayEmpty) {
    UpdateScene scene;
    scene.earlier.Category("Cartoons").Title("Toons", "").MovieFile("cartoon.vng").NoIcon();
    EarlierTitle& title = scene.earlier.LastTitle();
    title.canDelete = title.dateSaved = title.pageUrl = "";
    scene.WriteEarlier();
    const std::string movie = scene.disk.ReadBytes(UpdateScene::OldMedia("Toons\\cartoon.vng"));
    ASSERT_FALSE(movie.empty());

    // A featured URL is filed all the same while its name is free.
    EXPECT_EQ("Success - [Cartoons: Toons]\r\n", RunUpdate(scene));
    const std::string written =
        "<urls>\r\n"
        "    <url>/cartoon.vng</url>\r\n"
        "</urls>\r\n"
        "<parameters>\r\n"
        "</parameters>\r\n"
        "<misc>\r\n"
        "    <candelete></candelete>\r\n"
        "    <datesaved></datesaved>\r\n"
        "    <pageurl></pageurl>\r\n";
    ExpectMetadata(written, movie.size(),
                   scene.disk.ReadBytes(UpdateScene::Filed("Cartoons", "Toons\\metadata.txt")));
    EXPECT_EQ(movie,
              scene.disk.ReadBytes(UpdateScene::Filed("Cartoons", "Toons\\zylmedia\\cartoon.vng")));
}

TEST(TitleMigration, WithoutALogTheTitleIsStillFiled) {
    UpdateScene scene;
    AddPinball(scene);
    scene.WriteEarlier();
    UpdateRun run;
    TCatalogueTranscript transcript;
    TCatalogueKeys readKeys;
    TUpdateMovieAction action(run.context, run.journal, transcript, readKeys);
    action.Walk(nullptr, nullptr);
    EXPECT_TRUE(scene.disk.Exists(Filed("Pin_Ball\\zylmedia\\pinball.vng")));
}

TEST(TitleMigration, TakesDownTheCatalogueInWalkOrderForThePositionsPass) {
    UpdateScene scene;
    scene.earlier.Category("Sports")
        .Title("A", "/a.vng")
        .Position(2)
        .Title("B", "/b.vng")
        .Category("Games")
        .Title("C", "/c.vng")
        .Position(-1);
    scene.WriteEarlier();
    UpdateRun run;
    TCatalogueTranscript transcript;
    TCatalogueKeys readKeys;
    TUpdateMovieAction action(run.context, run.journal, transcript, readKeys);
    action.Walk(nullptr, nullptr);
    transcript.End(action.WalkComplete());
    ASSERT_TRUE(transcript.IsWhole());

    // Walked from the last key; a title without a position is at 0.
    const struct {
        const char* name;
        bool isCategory;
        int position;
    } expected[] = {
        {"Games", true, 0}, {"C", false, -1}, {"Sports", true, 0}, {"B", false, 0}, {"A", false, 2},
    };
    const TPtrGroup<TTranscriptEntry>& entries = transcript.Entries();
    ASSERT_EQ(5, entries.Count());
    for (int i = 0; i < entries.Count(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_STREQ(expected[i].name, entries.At(i)->name.CStr());
        EXPECT_EQ(expected[i].isCategory, entries.At(i)->isCategory);
        EXPECT_EQ(expected[i].position, entries.At(i)->position);
    }
}

TEST(TitleMigration, WithoutTheConsoleFolderTheTitleFailsAndNothingMoves) {
    UpdateScene scene;
    AddPinball(scene);
    scene.earlier.NoConsoleRecord();
    scene.WriteEarlier();
    EXPECT_EQ("Failure - [Sports: Pin_Ball]\r\n" +
                  LeftFor("no folder of the earlier version is recorded"),
              RunUpdate(scene));
    EXPECT_FALSE(scene.disk.Exists(Filed("")));
    EXPECT_TRUE(scene.disk.Exists(Old("pinball.vng")));
}

TEST(FeaturedTitles, TheTableMatchesWholeUrlsByteForByte) {
    ASSERT_EQ(8, FeaturedTitleCount());
    EXPECT_STREQ("/cartoon.vng", FeaturedTitleUrl(0).CStr());
    EXPECT_EQ(std::string(kContentSiteAddress) + "/content/centipede/centipede.qmc",
              FeaturedTitleUrl(3).CStr());
    EXPECT_STREQ("/sports_games.vng", FeaturedTitleUrl(7).CStr());
    for (int row = 0; row < FeaturedTitleCount(); ++row)
        EXPECT_TRUE(IsFeaturedTitle(FeaturedTitleUrl(row))) << row;

    const std::string site(kContentSiteAddress);
    const std::string others[] = {
        "/SPORTS_GAMES.vng",
        "/sports_games.vng?x",
        "sports_games.vng",
        "/sports_games.vng ",
        "",
        "/content/centipede/centipede.qmc",
        site,
        site + "/content/centipede/centipede.qm",
        "http://elsewhere.example.org/content/centipede/centipede.qmc",
    };
    for (const std::string& url : others)
        EXPECT_FALSE(IsFeaturedTitle(url.c_str())) << url;
}

TEST(FeaturedTitles, AFeaturedCopyIsNotFiledWhenItsNameIsTaken) {
    const std::string site(kContentSiteAddress);
    const struct {
        std::string sourceUrl;
        std::string movieFile;  // makes the main URL when sourceUrl is empty
        bool featured;
    } cases[] = {
        {"/sports_games.vng", "", true},
        {"", "sports_games.vng", true},
        {site + "/content/centipede/centipede.qmc", "", true},
        {"/puzzles.vng", "", true},
        {"/SPORTS_GAMES.vng", "", false},
        {"/sports_games.vng?x", "", false},
        {"xyz://site/sports_games.vng", "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sourceUrl + c.movieFile);
        UpdateScene scene;
        scene.disk.WriteBytes(Filed("Pin_Ball\\keep.txt"), "already here");
        EarlierTitle& title = AddPinball(scene, c.sourceUrl);
        title.movieFile = c.movieFile;
        title.files.clear();
        scene.WriteEarlier();

        const std::string log = RunUpdate(scene);
        EXPECT_EQ(0u, log.find("Success - [Sports: Pin_Ball]\r\nNot migrated: ")) << log;
        EXPECT_EQ("already here", scene.disk.ReadBytes(Filed("Pin_Ball\\keep.txt")));
        EXPECT_NE(c.featured, scene.disk.Exists(Filed("Pin_Ball #2\\metadata.txt")));
        EXPECT_FALSE(scene.disk.Exists(Staged("Pin_Ball")));
    }
}

// Measured: under the emulated 32-bit Wine this test files the title under
// the scene's first library folder, and the process then dies in Wine. The
// longest library folders are tested in the 64-bit lane, as the fault sweep's
// are.
#if defined(_WIN64)
// A library folder so long that a title can be built in its staging folder
// but no filing name fits in its category folder: no number can be tried,
// and a featured title's copy is still the only one of its files. It stays
// in the staging folder, nothing is deleted, and the title is not carried
// over: it stays in the earlier catalogue.
TEST(FeaturedTitles, ACopyWithNoRoomToBeFiledStaysInStaging) {
    UpdateScene scene;
    // The staging copy's longest path is the library folder and 42 more
    // characters; the first filing name, 45.
    const size_t kLibraryLength = 216;
    const std::string library =
        scene.disk.Path() + std::string(kLibraryLength - 1 - scene.disk.Path().size(), 'L') + "\\";
    ASSERT_TRUE(RecordLibraryFolder(library));
    const std::string category(kFolderNameLimit, 'C');
    scene.earlier.Category(category).Title("Pin/Ball", "/sports_games.vng").NoIcon();
    scene.WriteEarlier();
    const std::string movie =
        scene.disk.ReadBytes(UpdateScene::OldMedia("Pin_Ball\\sports_games.vng"));
    ASSERT_FALSE(movie.empty());

    const std::string log = RunUpdate(scene);

    EXPECT_EQ(0u, log.find("Failure - [")) << log;
    EXPECT_NE(std::string::npos, log.find("does not fit in the library's category folder")) << log;
    std::string staged;
    ASSERT_TRUE(ReadFileBytes(library + "staging\\Pin_Ball\\zylmedia\\sports_games.vng", staged));
    EXPECT_EQ(movie, staged);
}

#endif

TEST(TitleMigration, FoldersOutsideTheEarlierMediaFolderAreNeverTouched) {
    const char* const movieDirs[] = {
        "..\\..\\outside\\",
        "a\\..\\..\\..\\outside\\",
        // A share; one leading backslash only would name a folder inside.
        "\\\\server\\outside\\",
        "C:\\outside\\",
        "...\\",
        ". .\\",
        "Pin_Ball\\..\\..\\",
    };
    for (const char* movieDir : movieDirs) {
        SCOPED_TRACE(movieDir);
        UpdateScene scene;
        AddPinball(scene, "/pinball.vng");
        scene.WriteEarlier();
        SetTitleItem(scene, "moviedir", movieDir);
        for (const char* bait : {"Console\\outside\\pinball.vng", "Console\\outside\\icon.bmp",
                                 "Console\\Content\\pinball.vng", "Console\\Content\\icon.bmp"})
            scene.disk.WriteBytes(bait, "not the title's");

        EXPECT_EQ("Failure - [Sports: Pin_Ball]\r\n" +
                      LeftFor(std::string(movieDir) +
                              " its folder lies outside the earlier version's media folder"),
                  RunUpdate(scene));
        EXPECT_TRUE(scene.disk.Exists("Console\\outside\\pinball.vng"));
        EXPECT_TRUE(scene.disk.Exists("Console\\outside\\icon.bmp"));
        EXPECT_TRUE(scene.disk.Exists("Console\\Content\\pinball.vng"));
        EXPECT_TRUE(scene.disk.Exists("Console\\Content\\icon.bmp"));
        EXPECT_FALSE(scene.disk.Exists(Filed("")));
    }
}

TEST(TitleMigration, UrlsAndIconsThatLeaveTheTitleFolderMoveNothing) {
    UpdateScene scene;
    EarlierTitle& title = AddPinball(scene);
    scene.earlier
        .With("xyz://site/games/../../../outside/a.bin")  // its file: Console\outside\a.bin
        .With("xyz://site/games/..")
        .With("xyz://site/ga")  // names the old folder itself
        .Unused("readme.txt");
    DropOldFile(title, "..");
    DropOldFile(title, "xyz\\\\\\site\\ga");
    title.iconFile = "..\\..\\..\\outside\\icon.bmp";
    scene.WriteEarlier();
    ASSERT_TRUE(scene.disk.Exists("Console\\outside\\a.bin"));
    ASSERT_TRUE(scene.disk.Exists("Console\\outside\\icon.bmp"));

    EXPECT_EQ("Success - [Sports: Pin_Ball]\r\n", RunUpdate(scene));
    EXPECT_TRUE(scene.disk.Exists("Console\\outside\\icon.bmp"));
    EXPECT_TRUE(scene.disk.Exists("Console\\outside\\a.bin"));
    EXPECT_TRUE(scene.disk.Exists(Old("readme.txt")));
    EXPECT_FALSE(scene.disk.Exists(Filed("Pin_Ball\\zylmedia\\__ludobox_picon__.bmp")));
    EXPECT_TRUE(scene.disk.Exists(Filed("Pin_Ball\\zylmedia\\pinball.vng")));
    const std::string metadata = scene.disk.ReadBytes(Filed("Pin_Ball\\metadata.txt"));
    EXPECT_EQ(std::string::npos, metadata.find("outside")) << metadata;
    EXPECT_EQ(std::string::npos, metadata.find("games/..")) << metadata;
}

TEST(TitleMigration, AnEmptyIconNameLeavesTheOldFolderWhereItIs) {
    UpdateScene scene;
    AddPinball(scene);
    scene.earlier.NoIcon().Unused("readme.txt");
    scene.WriteEarlier();
    const std::string readme = scene.disk.ReadBytes(Old("readme.txt"));

    EXPECT_EQ("Success - [Sports: Pin_Ball]\r\n", RunUpdate(scene));
    EXPECT_EQ(readme, scene.disk.ReadBytes(Old("readme.txt")));
    EXPECT_FALSE(scene.disk.Exists(Filed("Pin_Ball\\zylmedia\\__ludobox_picon__.bmp")));
    EXPECT_TRUE(scene.disk.Exists(Filed("Pin_Ball\\zylmedia\\pinball.vng")));
}

TEST(StagingRemains, RemainsHoldingFilesAreSetAsideAndLogged) {
    UpdateScene scene;
    AddPinball(scene);
    scene.WriteEarlier();
    scene.disk.WriteBytes(Staged("Pin_Ball\\zylmedia\\only-copy.bin"), "the only copy");
    scene.disk.WriteBytes(Staged("Pin_Ball\\metadata.txt"), "<urls>\n");

    EXPECT_EQ("Success - [Sports: Pin_Ball]\r\nEarlier remains set aside: " +
                  scene.LibraryFolder() + "staging\\Pin_Ball (kept)\r\n",
              RunUpdate(scene));
    EXPECT_EQ("the only copy",
              scene.disk.ReadBytes(Staged("Pin_Ball (kept)\\zylmedia\\only-copy.bin")));
    EXPECT_EQ("<urls>\n", scene.disk.ReadBytes(Staged("Pin_Ball (kept)\\metadata.txt")));
    EXPECT_TRUE(scene.disk.Exists(Filed("Pin_Ball\\zylmedia\\pinball.vng")));
    EXPECT_FALSE(scene.disk.Exists(Staged("Pin_Ball")));
}

// Remains are looked at as deep as the deletion that may follow reaches: a
// subfolder whose path is 255 characters long holds a file, and the remains
// are set aside, not deleted.
TEST(StagingRemains, RemainsAreLookedAtAsDeepAsTheirDeletionReaches) {
    UpdateScene scene;
    AddPinball(scene);
    scene.WriteEarlier();
    const std::string remains = "Library\\staging\\Pin_Ball\\";
    const std::string deep = remains + std::string(255 - scene.disk.PathOf(remains).size(), 'd');
    ASSERT_EQ(255u, scene.disk.PathOf(deep).size());
    scene.disk.MakeSubfolder(deep);
    scene.disk.WriteBytes(deep + "\\a", "the only copy");
    ASSERT_EQ("the only copy", scene.disk.ReadBytes(deep + "\\a"));

    const std::string log = RunUpdate(scene);

    EXPECT_NE(std::string::npos, log.find("Earlier remains set aside: ")) << log;
    EXPECT_TRUE(scene.disk.IsFolder("Library\\staging\\Pin_Ball (kept)")) << log;
    std::string left = "Library\\staging\\Pin_Ball (kept)\\" + deep.substr(remains.size(), 100);
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((scene.disk.PathOf(left) + "*").c_str(), &found);
    EXPECT_NE(INVALID_HANDLE_VALUE, search) << "the deep folder went with its file";
    if (search != INVALID_HANDLE_VALUE)
        FindClose(search);
}

TEST(StagingRemains, RemainsWithoutFilesAreCleared) {
    UpdateScene scene;
    AddPinball(scene);
    scene.WriteEarlier();
    scene.disk.WriteBytes(Staged("Pin_Ball\\metadata.txt"), "");
    scene.disk.MakeSubfolder(Staged("Pin_Ball\\zylmedia\\levels"));

    EXPECT_EQ("Success - [Sports: Pin_Ball]\r\n", RunUpdate(scene));
    EXPECT_FALSE(scene.disk.Exists(Staged("Pin_Ball")));
    EXPECT_FALSE(scene.disk.Exists(Staged("Pin_Ball (kept)")));
    EXPECT_FALSE(scene.disk.Exists(Filed("Pin_Ball\\zylmedia\\levels")));
}

TEST(StagingRemains, ACopyThatCannotBeFiledIsKeptAndTheNextRunSetsItAside) {
    UpdateScene scene;
    AddPinball(scene);
    scene.WriteEarlier();
    const std::string movie = scene.disk.ReadBytes(Old("pinball.vng"));
    const std::string icon = scene.disk.ReadBytes(Old("icon.bmp"));
    // Every filing name up to " #99" is taken, so the move fails.
    scene.disk.MakeSubfolder(Filed("Pin_Ball"));
    for (int n = 2; n <= 99; ++n)
        scene.disk.MakeSubfolder(Filed("Pin_Ball #" + std::to_string(n)));

    const std::string staged = scene.LibraryFolder() + "staging\\Pin_Ball";
    const std::string notFiled = LeftFor(staged + " could not be filed in the library");
    EXPECT_EQ("Failure - [Sports: Pin_Ball]\r\n" + notFiled, RunUpdate(scene));
    EXPECT_EQ(movie, scene.disk.ReadBytes(Staged("Pin_Ball\\zylmedia\\pinball.vng")));
    EXPECT_EQ(icon, scene.disk.ReadBytes(Staged("Pin_Ball\\zylmedia\\__ludobox_picon__.bmp")));

    // Run again without a journal: the kept copy goes aside before the
    // rebuild, untouched, and the rebuild finds nothing more of the title.
    EXPECT_EQ("Failure - [Sports: Pin_Ball]\r\nEarlier remains set aside: " + staged +
                  " (kept)\r\n" + NotMigrated(scene, "Pin_Ball\\icon.bmp") +
                  NotMigrated(scene, "Pin_Ball\\pinball.vng") + notFiled,
              RunUpdate(scene));
    EXPECT_EQ(movie, scene.disk.ReadBytes(Staged("Pin_Ball (kept)\\zylmedia\\pinball.vng")));
    EXPECT_EQ(icon,
              scene.disk.ReadBytes(Staged("Pin_Ball (kept)\\zylmedia\\__ludobox_picon__.bmp")));
}

// A run stopped after the title was rebuilt in the staging folder but before
// it was filed leaves the moved files only there.
TEST(StagingRemains, ARunStoppedBeforeFilingLosesNothingWhenRunAgain) {
    UpdateScene scene;
    AddPinball(scene);
    scene.WriteEarlier();
    const std::string movie = scene.disk.ReadBytes(Old("pinball.vng"));
    const std::string icon = scene.disk.ReadBytes(Old("icon.bmp"));
    {
        const UpdateRun run;
        const TRegKey titleKey(UpdateScene::TitlePath("c1", "t1").c_str());
        TDoUpdate2 title(titleKey, run.context.stagingFolder + "Pin_Ball\\",
                         run.context.earlierMediaFolder);
        ASSERT_TRUE(title.Open());
        ASSERT_TRUE(title.Rewrite());
    }
    ASSERT_FALSE(scene.disk.Exists(Old("pinball.vng")));

    const std::string staged = scene.LibraryFolder() + "staging\\Pin_Ball";
    const std::string missing =
        NotMigrated(scene, "Pin_Ball\\icon.bmp") + NotMigrated(scene, "Pin_Ball\\pinball.vng");
    EXPECT_EQ("Success - [Sports: Pin_Ball]\r\nEarlier remains set aside: " + staged +
                  " (kept)\r\n" + missing,
              RunUpdate(scene));
    EXPECT_EQ(movie, scene.disk.ReadBytes(Staged("Pin_Ball (kept)\\zylmedia\\pinball.vng")));
    EXPECT_EQ(icon,
              scene.disk.ReadBytes(Staged("Pin_Ball (kept)\\zylmedia\\__ludobox_picon__.bmp")));
    EXPECT_TRUE(scene.disk.Exists(Staged("Pin_Ball (kept)\\metadata.txt")));
    EXPECT_TRUE(scene.disk.Exists(Filed("Pin_Ball\\metadata.txt")));

    // And once more, after a run that went to the end: what was filed stays.
    EXPECT_EQ("Success - [Sports: Pin_Ball]\r\n" + missing, RunUpdate(scene));
    EXPECT_TRUE(scene.disk.Exists(Filed("Pin_Ball\\metadata.txt")));
    EXPECT_TRUE(scene.disk.Exists(Filed("Pin_Ball #2\\metadata.txt")));
    EXPECT_EQ(movie, scene.disk.ReadBytes(Staged("Pin_Ball (kept)\\zylmedia\\pinball.vng")));
}

// Memory that runs out anywhere in a title's rebuild puts nothing in the
// staging copy that a rebuild with memory would not put there: a url whose
// place cannot be told (its title's source url could not be held) makes no
// folder, since the next run goes on in this copy and files what it holds.
// Each allocation of the rebuild is refused in turn.
TEST(RebuildFaultSweepTest, ARebuildShortOfMemoryPutsNothingOutsideItsPlaces) {
    // The folders and files of the staging copy after a rebuild with the
    // allocation `refused` refused (none when negative); `refusedOne` tells
    // whether the rebuild asked for that many.
    const auto stagedAfter = [](long refused, bool& refusedOne) {
        UpdateScene scene;
        AddPinball(scene);
        scene.earlier.With("xyz://site/games/pinball/table.bin");
        scene.WriteEarlier();
        const UpdateRun run;
        const TRegKey titleKey(UpdateScene::TitlePath("c1", "t1").c_str());
        if (refused >= 0)
            AllocationFaults::FailAfter(refused);
        {
            TDoUpdate2 title(titleKey, run.context.stagingFolder + "Pin_Ball\\",
                             run.context.earlierMediaFolder);
            if (title.Open())
                title.Rewrite();
        }
        refusedOne = refused >= 0 && !AllocationFaults::Pending();
        AllocationFaults::Reset();
        ForgetAllocationFailures();
        std::set<std::string> paths;
        for (const auto& entry : ReadEndState(run.context.stagingFolder.CStr()).entries) {
            if (entry.first[0] != 'K')
                paths.insert(entry.first);
        }
        return paths;
    };
    bool refusedOne = false;
    const std::set<std::string> whole = stagedAfter(-1, refusedOne);
    ASSERT_EQ(1u, whole.count("D Pin_Ball\\zylmedia\\pinball"));
    for (long refused = 0; refused < 5000; ++refused) {
        const std::set<std::string> paths = stagedAfter(refused, refusedOne);
        if (!refusedOne)
            break;
        for (const std::string& path : paths)
            EXPECT_EQ(1u, whole.count(path))
                << path << " with allocation " << refused << " refused";
        if (HasFailure())
            return;
    }
    EXPECT_FALSE(refusedOne) << "the rebuild asked for more allocations than the sweep tried";
}

// When every free name for setting remains aside is taken, the rebuild goes
// into them; what they hold is then filed with the title, and never removed
// with a featured title's copy.
TEST(StagingRemains, RemainsThatCannotBeSetAsideAreRebuiltIntoAndKept) {
    const struct {
        const char* sourceUrl;
        const char* onlyCopyAfterwards;  // relative to the library folder
        const char* lastLogLine;         // after the title's line and the remains' line
    } cases[] = {
        {"/sports_games.vng", "staging\\Pin_Ball\\zylmedia\\only-copy.bin", "Kept in staging: "},
        {"/other.vng", "content\\Sports\\Pin_Ball #2\\zylmedia\\only-copy.bin", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sourceUrl);
        UpdateScene scene;
        AddPinball(scene, c.sourceUrl);
        scene.WriteEarlier();
        scene.disk.MakeSubfolder(Filed("Pin_Ball"));
        scene.disk.WriteBytes(Staged("Pin_Ball\\zylmedia\\only-copy.bin"), "the only copy");
        scene.disk.MakeSubfolder(Staged("Pin_Ball (kept)"));
        for (int n = 2; n <= 99; ++n)
            scene.disk.MakeSubfolder(Staged("Pin_Ball (kept) #" + std::to_string(n)));

        const std::string staged = scene.LibraryFolder() + "staging\\Pin_Ball";
        std::string log =
            "Success - [Sports: Pin_Ball]\r\nEarlier remains left in place: " + staged + "\r\n";
        if (c.lastLogLine != nullptr)
            log += c.lastLogLine + staged + "\r\n";
        EXPECT_EQ(log, RunUpdate(scene));
        EXPECT_EQ("the only copy",
                  scene.disk.ReadBytes(UpdateScene::Library(c.onlyCopyAfterwards)));
    }
}

// A recorded file name that names a folder moves nothing, as a missing file
// would: here the main movie and the icon of "Alpha", whose old folder is the
// media folder itself, name the folder of "Beta".
TEST(TitleMigration, OnlyFilesMoveNeverAFolder) {
    UpdateScene scene;
    scene.earlier.Category("Sports")
        .Title("Beta", "xyz://site/games/beta.vng")  // key t1, walked last
        .With("xyz://site/games/beta/level.bin");
    scene.earlier.Title("Alpha", "").NoIcon().MovieDir("");
    scene.earlier.LastTitle().movieFile = "Beta";
    scene.WriteEarlier();
    scene.registry.SetDefaultValue(UpdateScene::TitlePath("c1", "t2") + "\\piconfile", "Beta");
    const std::string icon = scene.disk.ReadBytes(UpdateScene::OldMedia("Beta\\icon.bmp"));
    ASSERT_FALSE(icon.empty());

    EXPECT_EQ("Success - [Sports: Alpha]\r\nSuccess - [Sports: Beta]\r\n", RunUpdate(scene));

    EXPECT_FALSE(scene.disk.Exists(Filed("Alpha\\zylmedia\\Beta")));
    EXPECT_FALSE(scene.disk.Exists(Filed("Alpha\\zylmedia\\__ludobox_picon__.bmp")));
    EXPECT_EQ(scene.disk.ReadBytes(Filed("Alpha\\metadata.txt"))
                  .find("<urls>\r\n    <url>/Beta</url>\r\n</urls>\r\n"),
              0u);
    EXPECT_EQ(icon, scene.disk.ReadBytes(Filed("Beta\\zylmedia\\__ludobox_picon__.bmp")));
    EXPECT_EQ("Beta beta.vng\n", scene.disk.ReadBytes(Filed("Beta\\zylmedia\\beta.vng")));
    EXPECT_EQ("Beta beta\\level.bin\n",
              scene.disk.ReadBytes(Filed("Beta\\zylmedia\\beta\\level.bin")));
}
