// A second setup program started while an update of the built LbInstaller.dll
// runs in another process: the first run, UpdateLudobox in a child process,
// is paused in its progress callback before one of its titles (PausedUpdate),
// holding its locks, its journal and its log. A second UpdateLudobox or
// DoInstall of this process then changes nothing at all, and once the first
// run ends, the end state is one uninterrupted run's. A first run killed
// while it holds its locks leaves them to the next run, which finishes its
// work. A save made while the update is paused keeps its staging folder.
#include <gtest/gtest.h>

#include <windows.h>

#include <cctype>
#include <string>
#include <vector>

#include "hosts/setup/SetupBlock.h"
#include "ludobox/LbInstaller.h"
#include "ludobox/LbSave.h"
#include "tests/wine/save/ErrorBoxWatcher.h"
#include "tests/wine/save/FakePlayer.h"
#include "tests/wine/save/SaveScripts.h"
#include "tests/wine/support/EarlierLibrary.h"
#include "tests/wine/support/EndState.h"
#include "tests/wine/support/FolderListing.h"
#include "tests/wine/support/InstallFixtures.h"
#include "tests/wine/support/LogLines.h"
#include "tests/wine/support/PausedUpdate.h"
#include "tests/wine/support/RegistrySandbox.h"
#include "tests/wine/support/SetupWindow.h"
#include "tests/wine/support/TempFolder.h"

namespace {

const char kLibrary[] = "Library\\";
const char kLog[] = "Library\\UpgradeLog.txt";
const char kResumedLine[] = "Finishing an update that was interrupted.";
// Nine titles: the first run pauses before its fifth, four of them filed.
const int kCategories = 3;
const int kTitlesPerCategory = 3;
const int kPauseAt = 5;

int g_reports = 0;

void LUDOBOX_STDCALL CountingProgress(const char*) {
    ++g_reports;
}

// The text with every spelling of `what` in any letter case replaced.
std::string ReplacedNoCase(std::string text, const std::string& what, const std::string& with) {
    auto lower = [](std::string s) {
        for (char& c : s)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return s;
    };
    const std::string lowerWhat = lower(what);
    for (std::size_t at = lower(text).find(lowerWhat); at != std::string::npos;
         at = lower(text).find(lowerWhat, at + with.size())) {
        text.replace(at, what.size(), with);
    }
    return text;
}

// What a run left: its end state without the log, and the log with the
// test's folder spelled "<root>\", so that runs in two folders compare.
struct RunResult {
    EndState state;
    std::string log;
};

RunResult ResultIn(const TempFolder& root) {
    return RunResult{ReadEndState(root.Path(), kLog),
                     ReplacedNoCase(root.ReadBytes(kLog), root.Path(), "<root>\\")};
}

std::string FirstLine(const std::string& text) {
    return text.substr(0, text.find_first_of("\r\n"));
}

class SecondRunTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        installer = LoadLibraryA("LbInstaller.dll");
        if (installer == nullptr)
            return;
        doInstall = reinterpret_cast<LbDoInstallFunction>(
            reinterpret_cast<void*>(GetProcAddress(installer, "DoInstall")));
        update = reinterpret_cast<LbUpdateLudoboxFunction>(
            reinterpret_cast<void*>(GetProcAddress(installer, "UpdateLudobox")));
        if (update != nullptr)
            once = new RunResult(Uninterrupted());
    }
    static void TearDownTestSuite() {
        if (installer != nullptr)
            FreeLibrary(installer);
        installer = nullptr;
        doInstall = nullptr;
        update = nullptr;
        delete once;
        once = nullptr;
    }
    void SetUp() override {
        ASSERT_NE(doInstall, nullptr) << "LbInstaller.dll with DoInstall next to the test";
        ASSERT_NE(update, nullptr) << "LbInstaller.dll with UpdateLudobox next to the test";
        Seed(root);
    }

    // The earlier library in "Old\", the user's files and the obsolete ones
    // with it, and the new library folder recorded as "Library\".
    static void Seed(const TempFolder& folder) {
        EarlierLibrary earlier =
            GeneratedLibrary(folder.PathOf("Old\\"), kCategories, kTitlesPerCategory, 2);
        earlier.UserFile("saves\\slot1.sav").UserFile("readme.txt").ObsoleteFiles();
        ASSERT_TRUE(earlier.Write());
        ASSERT_TRUE(RecordLibraryFolder(folder.PathOf(kLibrary)));
    }

    // What one uninterrupted run of this process leaves, in a sandbox and a
    // folder of its own.
    static RunResult Uninterrupted() {
        RegistrySandbox otherSandbox;
        TempFolder otherRoot;
        Seed(otherRoot);
        update(nullptr);
        return ResultIn(otherRoot);
    }

    SetupBlock InstallBlock(const std::string& folder) const {
        SetupBlock block(64, 512);
        block.AddVariable("%MAINDIR%", folder);
        block.AddVariable("%LBVERSION%", "2.0");
        block.SetWindow(setup.Handle());
        return block;
    }

    static HMODULE installer;
    static LbDoInstallFunction doInstall;
    static LbUpdateLudoboxFunction update;
    // What one uninterrupted run leaves, for every test to compare with.
    static RunResult* once;

    RegistrySandbox sandbox;
    TempFolder root;
    SetupWindow setup{100, 100, 640, 480};
};

HMODULE SecondRunTest::installer = nullptr;
LbDoInstallFunction SecondRunTest::doInstall = nullptr;
LbUpdateLudoboxFunction SecondRunTest::update = nullptr;
RunResult* SecondRunTest::once = nullptr;

// A second run of each kind, one after the other while the first is paused.
struct SecondRun {
    const char* what;
    const char* installFolder;  // DoInstall into this folder of the test's; null: UpdateLudobox
};

const SecondRun kSecondRuns[] = {
    {"UpdateLudobox", nullptr},
    {"DoInstall into the same folder", "Library"},
    // Another library folder, but the same user's catalogue.
    {"DoInstall into another folder", "Other"},
};

TEST_F(SecondRunTest, ASecondRunWhileTheFirstIsPausedChangesNothingAndTheEndIsOneRunsEnd) {
    PausedUpdate first(kPauseAt);
    ASSERT_TRUE(first.IsPaused()) << first.Problem();
    ASSERT_EQ(CountLinesStartingWith(root.PathOf(kLog), "Updating Titles:"), 1)
        << "the first run's log is open";

    for (const SecondRun& second : kSecondRuns) {
        SCOPED_TRACE(second.what);
        // The disk below the test's folder (the log and the journal with
        // it) and the whole registry.
        const EndState paused = ReadEndState(root.Path());
        g_reports = 0;
        if (second.installFolder == nullptr) {
            update(CountingProgress);
        } else {
            SetupBlock block = InstallBlock(root.PathOf(second.installFolder));
            EXPECT_EQ(doInstall(block.Params()), 0);
        }
        EXPECT_EQ(g_reports, 0);
        EXPECT_EQ(EndStateDifferences(paused, ReadEndState(root.Path()), 12, "paused",
                                      std::string("after ") + second.what),
                  "");
    }
    EXPECT_FALSE(root.Exists("Other"));

    ASSERT_TRUE(first.Finish()) << first.Problem();
    const RunResult twice = ResultIn(root);
    EXPECT_EQ(EndStateDifferences(once->state, twice.state, 12, "one run", "paused and let go"),
              "");
    EXPECT_EQ(once->log, twice.log);
    EXPECT_EQ(CountLinesStartingWith(root.PathOf(kLog), "Success - ["),
              kCategories * kTitlesPerCategory);
    for (const auto& entry : twice.state.entries)
        EXPECT_EQ(entry.first.find(" #2"), std::string::npos) << entry.first;
}

TEST_F(SecondRunTest, AFirstRunKilledWhileItHoldsTheRunLeavesItToTheNextWhichFinishesIt) {
    {
        PausedUpdate first(kPauseAt);
        ASSERT_TRUE(first.IsPaused()) << first.Problem();
        ASSERT_TRUE(first.Kill());
    }
    ASSERT_TRUE(root.Exists("Library\\Update$journal.txt")) << "the killed run's journal";

    update(nullptr);

    const RunResult next = ResultIn(root);
    EXPECT_EQ(FirstLine(next.log), kResumedLine);
    EXPECT_EQ(EndStateDifferences(once->state, next.state, 12, "one run", "killed and run again"),
              "");
}

// The staged title of a save: every file below its folder, by its bytes.
std::string StagedTitle(const TempFolder& root, const std::vector<std::string>& before) {
    for (const std::string& name : NamesInFolder(root.PathOf("Library\\staging\\"), false)) {
        bool earlier = false;
        for (const std::string& old : before)
            earlier = earlier || old == name;
        if (!earlier)
            return "Library\\staging\\" + name + "\\";
    }
    return std::string();
}

TEST_F(SecondRunTest, ASaveDuringAPausedUpdateKeepsItsStagingFolderWhole) {
    HMODULE saveModule = LoadLibraryA("LbSave.dll");
    ASSERT_NE(saveModule, nullptr);
    const auto getFuncs = reinterpret_cast<LbGetSaveModuleFuncsFunction>(
        reinterpret_cast<void*>(GetProcAddress(saveModule, "GetSaveModuleFuncs")));
    ASSERT_NE(getFuncs, nullptr);
    PausedUpdate first(kPauseAt);
    ASSERT_TRUE(first.IsPaused()) << first.Problem();

    const std::vector<std::string> before = NamesInFolder(root.PathOf("Library\\staging\\"), false);
    FakePlayer player;
    ScriptStandardTitle(player);
    const std::string today = TodayText();
    {
        // No save application in the library (one would be another process
        // start, a minute in the 32-bit lane): the save ends with its box.
        ErrorBoxWatcher watcher;
        getFuncs()->save(player.Services(), player.Context());
        EXPECT_EQ(watcher.Boxes().size(), 1u);
    }
    const std::string title = StagedTitle(root, before);
    ASSERT_NE(title, "") << "the save made its title folder";
    const auto saved = FileHashesBelow(root.PathOf(title));
    const std::string metadata = root.ReadBytes(title + "metadata.txt");
    EXPECT_TRUE(metadata == StandardMetadata(today) || metadata == StandardMetadata(TodayText()))
        << metadata;

    ASSERT_TRUE(first.Finish()) << first.Problem();
    EXPECT_EQ(CountLinesStartingWith(root.PathOf(kLog), "Success - ["),
              kCategories * kTitlesPerCategory);
    EXPECT_EQ(FileHashesBelow(root.PathOf(title)), saved) << "the staged title is whole";
    FreeLibrary(saveModule);
}

}  // namespace
