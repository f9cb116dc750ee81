// The exports of the built LbInstaller.dll and the setup program's own
// messages: DoInstall dispatches them while it runs, so a window procedure of
// the setup program may call an export again, or post WM_QUIT; UpdateLudobox
// dispatches none.
#include <gtest/gtest.h>

#include <windows.h>

#include <functional>
#include <ostream>
#include <string>

#include "hosts/setup/SetupBlock.h"
#include "ludobox/LbInstaller.h"
#include "tests/wine/support/EarlierLibrary.h"
#include "tests/wine/support/InstallFixtures.h"
#include "tests/wine/support/LogLines.h"
#include "tests/wine/support/RegistrySandbox.h"
#include "tests/wine/support/SetupWindow.h"
#include "tests/wine/support/TempFolder.h"

namespace {

// Runs the installer DLL's exports on a generated library and lets a hook act while a run is under
// way. For DoInstall the hook fires from the setup window's procedure, for UpdateLudobox from the
// progress callback. The hook calls an export again or posts a quit, and the test then reads the
// outcome from the upgrade log, the sandboxed registry and the message queue. The report counters
// and the callback hook are globals because the exports take plain function pointers, so SetUp
// resets them before each test.
const int kQuitCode = 42;

int g_outerReports = 0;
int g_nestedReports = 0;
std::function<void()> g_atFirstOuterReport;

// Counts before calling the hook, so the hook runs at the first title only, even if a report
// arrived while it was still running.
void LUDOBOX_STDCALL OuterProgress(const char*) {
    if (++g_outerReports == 1 && g_atFirstOuterReport)
        g_atFirstOuterReport();
}

void LUDOBOX_STDCALL NestedProgress(const char*) {
    ++g_nestedReports;
}

class SetupMessagesTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        module = LoadLibraryA("LbInstaller.dll");
        if (module == nullptr)
            return;
        doInstall = reinterpret_cast<LbDoInstallFunction>(
            reinterpret_cast<void*>(GetProcAddress(module, "DoInstall")));
        update = reinterpret_cast<LbUpdateLudoboxFunction>(
            reinterpret_cast<void*>(GetProcAddress(module, "UpdateLudobox")));
    }
    static void TearDownTestSuite() {
        if (module != nullptr)
            FreeLibrary(module);
        // ReentryTest and QuitTest inherit these statics and both suite functions, so each suite
        // loads the DLL anew and must not find pointers into an unloaded one.
        module = nullptr;
        doInstall = nullptr;
        update = nullptr;
    }
    void SetUp() override {
        ASSERT_NE(module, nullptr) << "LbInstaller.dll is not next to the test";
        ASSERT_NE(doInstall, nullptr) << "no export DoInstall";
        ASSERT_NE(update, nullptr) << "no export UpdateLudobox";
        g_outerReports = 0;
        g_nestedReports = 0;
        g_atFirstOuterReport = nullptr;
    }
    // The hook holds references to locals of the test body, which are gone by now.
    void TearDown() override { g_atFirstOuterReport = nullptr; }

    // Ends in a backslash: LogLines appends the file name directly, and the recorded folder is
    // compared with this exact text.
    std::string Library() const { return temp.PathOf("Library\\"); }

    // An earlier library of that many titles, the library folder recorded.
    void Seed(int categories, int titlesPerCategory) {
        ASSERT_TRUE(
            GeneratedLibrary(temp.PathOf("Old\\"), categories, titlesPerCategory, 2).Write());
        ASSERT_TRUE(RecordLibraryFolder(Library()));
    }

    SetupBlock MakeBlock(const std::string& folder, const std::string& version) const {
        SetupBlock block(64, 512);
        block.AddVariable("%MAINDIR%", folder);
        block.AddVariable("%LBVERSION%", version);
        block.SetWindow(setup.Handle());
        return block;
    }

    int LogLines(const char* start) const {
        return CountLinesStartingWith(Library() + "UpgradeLog.txt", start);
    }

    std::string Recorded(const char* key) const {
        // The preset text stands for an absent value, so a test can expect "(missing)" like any
        // other string.
        std::string value = "(missing)";
        sandbox.DefaultValue(key, value);
        return value;
    }

    static HMODULE module;
    static LbDoInstallFunction doInstall;
    static LbUpdateLudoboxFunction update;

    // Built anew for each test, unlike the module, and destroyed in reverse order: the window
    // first, the registry sandbox last.
    RegistrySandbox sandbox;
    TempFolder temp;
    SetupWindow setup{100, 100, 640, 480};
};

HMODULE SetupMessagesTest::module = nullptr;
LbDoInstallFunction SetupMessagesTest::doInstall = nullptr;
LbUpdateLudoboxFunction SetupMessagesTest::update = nullptr;

enum class Export { DoInstall, UpdateLudobox };

struct ReentryCase {
    const char* name;
    Export running;  // the run under way
    Export called;   // the export called again during it
};

// GoogleTest finds this overload by its name and prints the case's name instead of its raw bytes.
void PrintTo(const ReentryCase& reentry, std::ostream* out) {
    *out << reentry.name;
}

class ReentryTest : public SetupMessagesTest, public testing::WithParamInterface<ReentryCase> {};

TEST_P(ReentryTest, AnExportCalledDuringARunReturnsAtOnceWithNothingDone) {
    Seed(1, 2);
    SetupBlock outerBlock = MakeBlock(temp.PathOf("Library"), "2.0");
    // A folder and version of its own, so a nested install that did run would leave traces the
    // checks below can tell from the outer run's.
    SetupBlock nestedBlock = MakeBlock(temp.PathOf("Other"), "nested");
    int nestedCalls = 0;
    // Neither export call has set it yet; -1 differs from the 0 that a call turned away must
    // return.
    int nestedResult = -1;
    const std::function<void()> callAgain = [&] {
        ++nestedCalls;
        if (GetParam().called == Export::DoInstall)
            nestedResult = doInstall(nestedBlock.Params());
        else
            update(NestedProgress);
    };

    // Each export needs its own way in: DoInstall is given no callback here, and UpdateLudobox
    // dispatches no messages.
    if (GetParam().running == Export::DoInstall) {
        // From the setup window's procedure, at the first message the run pumps.
        setup.ObserveWhenPumped(callAgain);
        EXPECT_EQ(doInstall(outerBlock.Params()), 0);
    } else {
        // From the callback, at the first title.
        g_atFirstOuterReport = callAgain;
        update(OuterProgress);
    }

    // Fatal, because the checks below would prove nothing if the second call had never been made.
    ASSERT_EQ(nestedCalls, 1) << "the export was called again during the run";
    if (GetParam().called == Export::DoInstall) {
        EXPECT_EQ(nestedResult, 0);
    }
    EXPECT_EQ(g_nestedReports, 0) << "no second update";
    EXPECT_FALSE(temp.Exists("Other")) << "no second install";
    // Only DoInstall records a version; "nested" here would mean the inner install ran.
    EXPECT_EQ(Recorded(kVersionKey), GetParam().running == Export::DoInstall ? "2.0" : "(missing)");
    EXPECT_EQ(Recorded(kLibraryFolderKey), Library());
    // One category of two titles gives 2 lines.
    EXPECT_EQ(LogLines("Success - ["), 2) << "the run filed each title once";

    // Over, the run is free again: the next call runs (over an empty catalogue).
    update(nullptr);
    // The first run has used up the catalogue, and the log starts afresh: an appended log would
    // still show 2 successes and a second heading.
    EXPECT_EQ(LogLines("Success - ["), 0);
    EXPECT_EQ(LogLines("Updating Titles:"), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Calls, ReentryTest,
    testing::Values(ReentryCase{"InstallDuringInstall", Export::DoInstall, Export::DoInstall},
                    ReentryCase{"UpdateDuringInstall", Export::DoInstall, Export::UpdateLudobox},
                    ReentryCase{"InstallDuringUpdate", Export::UpdateLudobox, Export::DoInstall},
                    ReentryCase{"UpdateDuringUpdate", Export::UpdateLudobox,
                                Export::UpdateLudobox}),
    [](const testing::TestParamInfo<ReentryCase>& info) { return std::string(info.param.name); });

struct QuitCase {
    const char* name;
    // Enough titles make the title count before the window pump; with one,
    // the window's first pumps are the first.
    int categories;
    int titlesPerCategory;
};

void PrintTo(const QuitCase& quit, std::ostream* out) {
    *out << quit.name;
}

class QuitTest : public SetupMessagesTest, public testing::WithParamInterface<QuitCase> {};

TEST_P(QuitTest, AQuitPostedDuringTheRunReachesTheSetupProgramsLoopAfterwards) {
    Seed(GetParam().categories, GetParam().titlesPerCategory);
    SetupBlock block = MakeBlock(temp.PathOf("Library"), "2.0");
    // WM_QUIT belongs to the thread, not to a window, so a pump inside the run can take it out.
    // The test passes only if it is in the queue again afterwards.
    setup.ObserveWhenPumped([] { PostQuitMessage(kQuitCode); });

    EXPECT_EQ(doInstall(block.Params()), 0);

    EXPECT_EQ(setup.ObservedCount(), 1) << "the quit was posted during the run";
    // 2 * 20 = 40 titles in the first case, 1 in the second: the quit must not cut the run short.
    EXPECT_EQ(LogLines("Success - ["), GetParam().categories * GetParam().titlesPerCategory)
        << "the run went on to its end";
    bool quit = false;
    MSG message;
    // Peeking ends the loop on an empty queue, so a lost quit fails the test, where GetMessage
    // would wait.
    while (!quit && PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) {
            quit = true;
            // The exit code must survive too, not just the message.
            EXPECT_EQ(message.wParam, static_cast<WPARAM>(kQuitCode));
        } else {
            // Dispatching lets the window paint; PM_REMOVE alone does not take a WM_PAINT out of
            // the queue.
            DispatchMessageA(&message);
        }
    }
    EXPECT_TRUE(quit) << "WM_QUIT is in the setup program's queue";
}

INSTANTIATE_TEST_SUITE_P(Moments, QuitTest,
                         testing::Values(QuitCase{"DuringTheTitleCount", 2, 20},
                                         QuitCase{"WhileTheWindowShows", 1, 1}),
                         [](const testing::TestParamInfo<QuitCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(SetupMessagesTest, UpdateLudoboxDispatchesNoMessageAndCallsBackOncePerTitle) {
    Seed(2, 3);
    // The empty hook is there for its count: any pumping during the update would raise
    // ObservedCount above 0.
    setup.ObserveWhenPumped([] {});

    update(NestedProgress);

    // Here the callback is the run's own, so 2 categories of 3 titles give 6 reports.
    EXPECT_EQ(g_nestedReports, 6);
    EXPECT_EQ(LogLines("Success - ["), 6);
    EXPECT_EQ(setup.ObservedCount(), 0) << "the setup window's timer was never dispatched";
}

}  // namespace
