// The update driver: the log, the progress callback, the default-category
// trim and the hand-over to the rescue step, run on libraries of the earlier
// version written by EarlierLibrary.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "core/Retirement.h"
#include "ludobox/LbInstaller.h"
#include "tests/wine/support/EarlierLibrary.h"
#include "tests/wine/support/FolderListing.h"
#include "tests/wine/support/RegistrySandbox.h"
#include "tests/wine/support/TempFolder.h"
#include "tests/wine/support/TextOnDisk.h"
#include "updater/RunStop.h"
#include "updater/TitlesLeft.h"
#include "updater/UpdateContext.h"
#include "updater/UpdateJournal.h"
#include "updater/UpdateLudobox.h"

namespace {

const char* const kDefaultFolders[] = {"Cartoons", "Classics", "Favorites", "Games",
                                       "More",     "Puzzles",  "Sports"};

// What the rescue step was handed.
struct RescueCall {
    int calls = 0;
    std::string console;
    std::string library;
    bool leftoverMayGo = false;
    bool failedTitleMayGo = false;
    bool strayMayGo = false;
};
RescueCall g_rescue;

// What the rescue step was handed, as the journal's retirement rule tells it
// before the rescue retires anything: it retires the whole catalogue.
bool RecordRescue(std::FILE* log, const TUpdateContext& context, TUpdateJournal& journal,
                  const TCatalogueKeys&, TTitlesLeft&) {
    const TRetirement& retirement = journal.Retirement();
    ++g_rescue.calls;
    g_rescue.console = context.consoleFolder.CStr();
    g_rescue.library = context.libraryFolder.CStr();
    g_rescue.leftoverMayGo = retirement.MayDeleteMedia("Pinball\\notes.txt");
    g_rescue.failedTitleMayGo = retirement.MayDeleteMedia("Broken\\broken.vng");
    g_rescue.strayMayGo = retirement.MayDeleteMedia("stray.bin");
    std::fprintf(log, "rescue\n");
    return true;
}

// The log of one run over a library of one title, Sports: Pinball, with no
// default category of its own.
const char kPinballRunLog[] =
    "Updating Titles:\n"
    "Success - [Sports: Pinball]\n"
    "Removing default category: cartoons\n"
    "Removing default category: classics\n"
    "Removing default category: favorites\n"
    "Removing default category: games\n"
    "Removing default category: more\n"
    "Removing default category: puzzles\n"
    "Done.\n\n"
    "rescue\n";

std::vector<std::string> g_progress;

void LUDOBOX_STDCALL RecordProgress(const char* text) {
    g_progress.push_back(text);
}

class UpdateDriverTest : public testing::Test {
protected:
    void SetUp() override {
        g_rescue = RescueCall();
        g_progress.clear();
    }

    std::string Console() const { return root.PathOf("Old\\"); }
    std::string Library() const { return root.PathOf("New\\"); }

    void Seed(const EarlierLibrary& earlier) {
        ASSERT_TRUE(earlier.Write());
        ASSERT_TRUE(RecordLibraryFolder(Library()));
    }

    // Every default category folder, named in mixed letter case, each with a
    // title of the new version inside.
    void MakeDefaultFolders() {
        for (const char* name : kDefaultFolders) {
            std::string folder = name;
            if (folder == "Cartoons")
                folder = "CARTOONS";
            root.WriteBytes("New\\content\\" + folder + "\\Sample\\metadata.txt", name);
        }
    }

    std::string Log() const { return root.ReadBytes("New\\UpgradeLog.txt"); }

    RegistrySandbox sandbox;
    TempFolder root;
};

TEST_F(UpdateDriverTest, LogsEveryStepAndHandsTheFoldersToTheRescue) {
    EarlierLibrary earlier(Console());
    earlier.Category("Sports").Title("Pinball", "xyz://site/games/pinball.vng").Unused("notes.txt");
    earlier.Category("Puzzles").Title("Tiles", "xyz://site/puzzles/tiles.vng");
    Seed(earlier);
    root.WriteBytes("New\\UpgradeLog.txt", "an earlier run's log, much longer than this one\n");

    RunContentUpdate(RecordProgress, RecordRescue);

    EXPECT_EQ(OnDisk("Updating Titles:\n"
                     "Success - [Puzzles: Tiles]\n"
                     "Success - [Sports: Pinball]\n"
                     "Removing default category: cartoons\n"
                     "Removing default category: classics\n"
                     "Removing default category: favorites\n"
                     "Removing default category: games\n"
                     "Removing default category: more\n"
                     "Done.\n\n"
                     "rescue\n"),
              Log());
    EXPECT_EQ((std::vector<std::string>{"Puzzles: Tiles", "Sports: Pinball"}), g_progress);
    EXPECT_EQ(1, g_rescue.calls);
    EXPECT_EQ(Console(), g_rescue.console);
    EXPECT_EQ(Library(), g_rescue.library);
    EXPECT_TRUE(g_rescue.leftoverMayGo);
    EXPECT_EQ("Pinball\r\n", root.ReadBytes("New\\content\\Sports\\metadata.txt"));
}

TEST_F(UpdateDriverTest, RunsTheSameWithoutACallback) {
    EarlierLibrary earlier(Console());
    earlier.Category("Sports").Title("Pinball", "xyz://site/games/pinball.vng");
    Seed(earlier);

    RunContentUpdate(nullptr, RecordRescue);

    EXPECT_EQ(OnDisk(kPinballRunLog), Log());
    EXPECT_TRUE(root.Exists("New\\content\\Sports\\Pinball\\zylmedia\\pinball.vng"));
}

// The names of the subfolders of a folder, sorted.
std::vector<std::string> SubfolderNames(const std::string& folder) {
    std::vector<std::string> names = NamesInFolder(folder, true);
    std::sort(names.begin(), names.end());
    return names;
}

// The names an order file lists, sorted.
std::vector<std::string> OrderFileNames(const std::string& text) {
    std::vector<std::string> names;
    std::string line = text.substr(0, text.find_first_of("\r\n"));
    std::size_t start = 0;
    while (start <= line.size() && !line.empty()) {
        const std::size_t comma = line.find(", ", start);
        names.push_back(
            line.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos)
            break;
        start = comma + 2;
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Names whose folder Windows would change at its end: a cut at 28 characters
// that ends in a blank, a trailing dot. Each title gets a folder of its own
// with its own metadata.txt, and each order file names exactly the title
// folders that are there.
TEST_F(UpdateDriverTest, NamesThatWindowsWouldChangeAtTheirEndGetFoldersOfTheirOwn) {
    EarlierLibrary earlier(Console());
    earlier.Category("Great Books of the Nineteen Centuries")
        .Title("The Adventures of Huck Finn 2", "xyz://site/books/huck2.vng")
        .Title("The Adventures of Huck Finn 3", "xyz://site/books/huck3.vng");
    earlier.Category("Sports")
        .Title("Pinball", "xyz://site/games/pinball.vng")
        .Title("Pinball.", "xyz://site/games/pinball-dot.vng");
    Seed(earlier);

    RunContentUpdate(nullptr, RecordRescue);

    struct Expected {
        std::string category;
        std::vector<std::string> titles;
        std::vector<std::string> movies;
    };
    const Expected expected[] = {
        {"Great Books of the Nineteen",
         {"The Adventures of Huck Finn", "The Adventures of Huck Finn #2"},
         {"huck2.vng", "huck3.vng"}},
        {"Sports", {"Pinball", "Pinball #2"}, {"pinball-dot.vng", "pinball.vng"}},
    };
    EXPECT_EQ((std::vector<std::string>{"Great Books of the Nineteen", "Sports"}),
              SubfolderNames(Library() + "content\\"));
    for (const Expected& category : expected) {
        SCOPED_TRACE(category.category);
        const std::string folder = Library() + "content\\" + category.category + "\\";
        EXPECT_EQ(category.titles, SubfolderNames(folder));
        EXPECT_EQ(category.titles, OrderFileNames(root.ReadBytes(
                                       "New\\content\\" + category.category + "\\metadata.txt")));
        // Each title folder holds one of the titles, with its own metadata.txt.
        std::vector<std::string> movies;
        for (const std::string& title : category.titles) {
            const std::string path = "New\\content\\" + category.category + "\\" + title + "\\";
            for (const std::string& movie : category.movies) {
                if (root.Exists(path + "zylmedia\\" + movie) &&
                    root.ReadBytes(path + "metadata.txt").find(movie) != std::string::npos) {
                    movies.push_back(movie);
                }
            }
        }
        std::sort(movies.begin(), movies.end());
        EXPECT_EQ(category.movies, movies);
    }
    EXPECT_TRUE(SubfolderNames(Library() + "staging\\").empty());
}

TEST_F(UpdateDriverTest, DoesNothingWithoutAConsoleRecordOrALibraryRecord) {
    EarlierLibrary noConsole(Console());
    noConsole.Category("Sports").Title("Pinball", "xyz://site/games/pinball.vng");
    noConsole.NoConsoleRecord();
    Seed(noConsole);
    RunContentUpdate(RecordProgress, RecordRescue);
    EXPECT_FALSE(root.Exists("New"));
    EXPECT_TRUE(root.Exists("Old\\Content\\Zylmedia\\Pinball\\pinball.vng"));

    EarlierLibrary noLibrary(Console());
    ASSERT_TRUE(noLibrary.Write());
    sandbox.SetDefaultValue("Software\\Orvenna\\ludoboxdirectory", "");
    RunContentUpdate(RecordProgress, RecordRescue);
    EXPECT_FALSE(root.Exists("New"));

    EXPECT_EQ(0, g_rescue.calls);
    EXPECT_TRUE(g_progress.empty());
}

// Installed over the earlier folder, the earlier media folder
// "Content\Zylmedia\" is the library's category folder "Zylmedia": once titles
// are filed there, nothing in it may be retired.
TEST_F(UpdateDriverTest, OnAnOverlayInstallACategoryNamedLikeTheMediaFolderKeepsIt) {
    EarlierLibrary earlier(Console());
    earlier.Category("Zylmedia")
        .Title("Pinball", "xyz://site/games/pinball.vng")
        .Unused("notes.txt");
    ASSERT_TRUE(earlier.Write());
    ASSERT_TRUE(RecordLibraryFolder(Console()));

    RunContentUpdate(nullptr, RecordRescue);

    EXPECT_EQ(1, g_rescue.calls);
    EXPECT_FALSE(g_rescue.leftoverMayGo);
}

// What no title names in the earlier media folder may go only once the
// rescue has found nothing of the catalogue left (installer/RescueUserFiles):
// the update pass itself decides nothing of it.
TEST_F(UpdateDriverTest, WhatNoTitleNamesIsLeftForTheRescueToDecide) {
    EarlierLibrary earlier(Console());
    earlier.Category("Sports").Title("Pinball", "xyz://site/games/pinball.vng");
    ASSERT_TRUE(earlier.Write());
    ASSERT_TRUE(RecordLibraryFolder(Console()));

    RunContentUpdate(nullptr, RecordRescue);

    EXPECT_FALSE(g_rescue.strayMayGo);
    EXPECT_TRUE(g_rescue.leftoverMayGo);
}

// A run that finds the journal of a run that stopped says so in the log, and
// finishes that run: here one that stopped after the content registry's
// deletion had begun and the console record had been replaced, so the titles
// still listed are not walked again, and the rescue works from the console
// folder the stopped run used.
TEST_F(UpdateDriverTest, FinishesAnInterruptedRunFromItsJournal) {
    EarlierLibrary earlier(Console());
    earlier.Category("Sports").Title("Pinball", "xyz://site/games/pinball.vng");
    Seed(earlier);
    root.MakeSubfolder("New");
    {
        TUpdateContext stoppedRun;
        stoppedRun.libraryFolder = Library().c_str();
        stoppedRun.stagingFolder = (Library() + "staging\\").c_str();
        stoppedRun.consoleFolder = Console().c_str();
        TUpdateJournal stopped;
        stopped.Start(stoppedRun);
        TTitleNames names;
        names.categoryFolderName = names.categoryName = "Sports";
        names.titleFolderName = names.titleName = "Pinball";
        stopped.EndTitle(TTitleKey{"c1", "t1"}, names, TMediaUse::Taken, "Pinball\\");
        stopped.EndTitles();
        TMap trimmed;
        stopped.EndPositions(trimmed);
        stopped.BeginRescue(false);
    }
    sandbox.SetDefaultValue("Software\\Tessarine\\Vantor\\location\\Console", Library());

    RunContentUpdate(RecordProgress, RecordRescue);

    EXPECT_EQ(OnDisk("Finishing an update that was interrupted.\n"
                     "Updating Titles:\n"
                     "Success - [Sports: Pinball]\n"
                     "Done.\n\n"
                     "rescue\n"),
              Log());
    EXPECT_TRUE(g_progress.empty());
    EXPECT_EQ(Console(), g_rescue.console);
    EXPECT_TRUE(g_rescue.leftoverMayGo);
    EXPECT_TRUE(root.Exists("Old\\Content\\Zylmedia\\Pinball\\pinball.vng"));
    EXPECT_FALSE(root.Exists("New\\staging"));
}

// A fault that stops the run ends it as a kill would: one line in the log,
// the journal kept, no "done"; the next run finishes from the journal and
// goes straight to the step that stopped.
bool StoppingRescue(std::FILE* log, const TUpdateContext& context, TUpdateJournal& journal,
                    const TCatalogueKeys& readKeys, TTitlesLeft& left) {
    RecordRescue(log, context, journal, readKeys, left);
    journal.RunStop().Stop("The rescue stopped: %s", "a test fault");
    return false;
}

TEST_F(UpdateDriverTest, AStoppedRunKeepsItsJournalAndTheNextRunFinishesIt) {
    EarlierLibrary earlier(Console());
    earlier.Category("Sports").Title("Pinball", "xyz://site/games/pinball.vng");
    Seed(earlier);

    RunContentUpdate(RecordProgress, StoppingRescue);

    EXPECT_EQ(OnDisk(std::string(kPinballRunLog) + "The rescue stopped: a test fault\n"), Log());
    EXPECT_TRUE(root.Exists("New\\Update$journal.txt"));

    RunContentUpdate(RecordProgress, RecordRescue);

    EXPECT_EQ(OnDisk("Finishing an update that was interrupted.\n"
                     "Updating Titles:\n"
                     "Success - [Sports: Pinball]\n"
                     "Done.\n\n"
                     "rescue\n"),
              Log());
    EXPECT_EQ(2, g_rescue.calls);
    EXPECT_EQ((std::vector<std::string>{"Sports: Pinball"}), g_progress);
    EXPECT_FALSE(root.Exists("New\\Update$journal.txt"));
    EXPECT_FALSE(root.Exists("New\\staging"));
}

// The library folder is long enough that a title folder of 28 characters
// cannot be built in the staging folder, while a short one can.
TEST_F(UpdateDriverTest, ATitleThatCouldNotMigrateKeepsItsOldFolder) {
    const std::string base = root.PathOf("");
    const std::string library = base + std::string(218 - base.size(), 'L') + "\\";
    EarlierLibrary earlier(Console());
    earlier.Category("Sports").Title("Ok", "xyz://site/ok.vng").NoIcon();
    earlier.Title("Broken Title With A Long Name", "xyz://site/broken.vng").MovieDir("Broken\\");
    ASSERT_TRUE(earlier.Write());
    ASSERT_TRUE(RecordLibraryFolder(library));

    RunContentUpdate(nullptr, RecordRescue);

    EXPECT_FALSE(g_rescue.failedTitleMayGo);
    EXPECT_FALSE(g_rescue.strayMayGo);
    EXPECT_TRUE(root.Exists("Old\\Content\\Zylmedia\\Broken\\broken.vng"));
    const std::string log = root.ReadBytes(library.substr(base.size()) + "UpgradeLog.txt");
    EXPECT_NE(std::string::npos, log.find("Failure - [Sports: Broken Title With A Long Nam]"))
        << log;
    EXPECT_NE(std::string::npos, log.find("Success - [Sports: Ok]"));
}

struct TrimCase {
    const char* what;
    std::vector<std::string> categories;  // display names, one title each
    std::vector<std::string> removed;     // default folders expected gone
};

void PrintTo(const TrimCase& trim, std::ostream* out) {
    *out << trim.what;
}

class DefaultCategoryTrimTest : public UpdateDriverTest,
                                public testing::WithParamInterface<TrimCase> {};

TEST_P(DefaultCategoryTrimTest, RemovesOnlyUnlistedDefaultFoldersNoTitleWasFiledInto) {
    const TrimCase& trim = GetParam();
    EarlierLibrary earlier(Console());
    int number = 0;
    for (const std::string& category : trim.categories) {
        const std::string title = "Title" + std::to_string(++number);
        earlier.Category(category).Title(title, "xyz://site/" + title + ".vng");
    }
    Seed(earlier);
    MakeDefaultFolders();

    RunContentUpdate(nullptr, RecordRescue);

    std::string expectedLines;
    for (const std::string& name : trim.removed)
        expectedLines += "Removing default category: " + name + "\n";
    const std::string log = Log();
    const size_t first = log.find("Removing");
    const size_t done = log.find("Done.");
    ASSERT_NE(std::string::npos, done) << log;
    EXPECT_EQ(OnDisk(expectedLines),
              first == std::string::npos || first > done ? "" : log.substr(first, done - first));
    for (const char* folder : kDefaultFolders) {
        std::string lower = folder;
        for (char& c : lower)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        bool removed = false;
        for (const std::string& name : trim.removed)
            removed = removed || name == lower;
        EXPECT_EQ(!removed, root.Exists(std::string("New\\content\\") + folder)) << folder;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DefaultCategoryTrimTest,
    testing::Values(TrimCase{"one default and one own category",
                             {"Sports", "My Games"},
                             {"cartoons", "classics", "favorites", "games", "more", "puzzles"}},
                    TrimCase{"no default category", {"My Games", "Racing"}, {}},
                    TrimCase{"a default name in other letter case",
                             {"SPORTS"},
                             {"cartoons", "classics", "favorites", "games", "more", "puzzles"}},
                    // " Sports " is filed into the folder "Sports" but does not take the
                    // name "sports" out of the defaults: the folder it filled stays.
                    TrimCase{"a default name with blanks, filed into the default folder",
                             {" Sports ", "Games"},
                             {"cartoons", "classics", "favorites", "more", "puzzles"}}),
    [](const testing::TestParamInfo<TrimCase>& info) {
        std::string name;
        for (const char* c = info.param.what; *c != '\0'; ++c)
            name += std::isalnum(static_cast<unsigned char>(*c)) != 0 ? *c : '_';
        return name;
    });

}  // namespace
