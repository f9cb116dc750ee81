// The install run in process, with a stand-in for the content update that
// looks at the progress window while it runs.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "core/Allocation.h"
#include "hosts/setup/SetupBlock.h"
#include "installer/InstallRun.h"
#include "installer/win32/StatusWindow.h"
#include "tests/wine/support/InstallFixtures.h"
#include "tests/wine/support/RegistrySandbox.h"
#include "tests/wine/support/SetupWindow.h"

namespace {

// What the stand-in update saw of the run.
struct UpdateProbe {
    // Input to ProbingUpdate, set by a test before the run; the other fields are what
    // ProbingUpdate writes back.
    std::vector<std::string> reports;  // texts it reports, one per title
    int calls = 0;
    // Taken from the pointer, while atStart.found comes from looking for the window itself, so a
    // test can check that the two agree.
    bool hadStatusWindow = false;
    StatusWindowView atStart;
    // One view is appended right after each callback returns, so afterReports[i] shows the window
    // after reports[i].
    std::vector<StatusWindowView> afterReports;
};

// The update is a plain function that receives only the callback, so the probe reaches it through
// this global. ProbingUpdate dereferences it unchecked, so it must point at a live probe before
// RunInstall is called.
UpdateProbe* g_probe = nullptr;

// How many allocations `run` asks for.
int AllocationsOf(const std::function<void()>& run) {
    // Resetting on both sides keeps the count to what `run` asks for; the count has to be read
    // before the second reset.
    AllocationFaults::Reset();
    run();
    const long asked = AllocationFaults::Asked();
    AllocationFaults::Reset();
    return static_cast<int>(asked);
}

// Goes to RunInstall in place of the content update. It captures the window before the first
// report, then reports one text at a time, so the initial state and the effect of a single report
// can be checked separately.
void LUDOBOX_STDCALL ProbingUpdate(LbProgressCallback callback) {
    UpdateProbe& probe = *g_probe;
    ++probe.calls;
    probe.hadStatusWindow = currentStatusWindow != nullptr;
    probe.atStart = ViewStatusWindow();
    for (const std::string& text : probe.reports) {
        callback(text.c_str());
        probe.afterReports.push_back(ViewStatusWindow());
    }
}

class InstallRunTest : public testing::Test {
protected:
    void SetUp() override { g_probe = &probe; }
    // An ASSERT in the refused-allocation test can return while g_probe still points at a local
    // probe that no longer exists. Clearing the pointer and the fault state here keeps both out of
    // the next test.
    void TearDown() override {
        g_probe = nullptr;
        AllocationFaults::Reset();
    }

    // A block as the setup program builds it, over the test's setup window.
    SetupBlock MakeBlock(const std::string& maindir, const std::string& version) {
        SetupBlock block(64, 512);
        block.AddVariable("%SRCDIR%", "D:\\");
        block.AddVariable("%MAINDIR%", maindir);
        block.AddVariable("%LBVERSION%", version);
        // Tests of a run without a window replace this with SetWindow(nullptr) after the block is
        // built.
        block.SetWindow(setup.Handle());
        return block;
    }

    std::string Recorded(const char* key) {
        // Starts from a text no test expects, so a value that was never read cannot pass for a
        // version recorded as empty.
        std::string value = "(missing)";
        sandbox.DefaultValue(key, value);
        return value;
    }

    // Members are destroyed in reverse order, so the registry sandbox outlives the setup window
    // and the probe.
    RegistrySandbox sandbox;
    SetupWindow setup{100, 100, 640, 480};
    UpdateProbe probe;
};

TEST_F(InstallRunTest, RecordsTheInstallThenRunsTheUpdateBehindTheProgressWindow) {
    SeedContentRegistry(sandbox, {{"Sports", {"Pinball", "Chess", "Go"}}, {"Games", {}}});
    // Matches the three seeded titles: "Sports" holds three and "Games" none, so the bar should
    // run from 0 to 3 and the last report should fill it.
    probe.reports = {"Sports: Pinball", "Sports: Chess", "Sports: Go"};
    // The observer does nothing because only the count of its calls matters; it has to be in place
    // before the run starts.
    setup.ObserveWhenPumped([] {});
    SetupBlock block = MakeBlock("C:\\Games\\Library", "1.0");

    RunInstall(block.Params(), ProbingUpdate);

    EXPECT_EQ(Recorded(kLibraryFolderKey), "C:\\Games\\Library\\");
    EXPECT_EQ(Recorded(kVersionKey), "1.0");
    EXPECT_EQ(probe.calls, 1);
    EXPECT_TRUE(probe.hadStatusWindow);
    EXPECT_EQ(setup.ObservedCount(), 1) << "the setup window's messages are pumped";
    ASSERT_TRUE(probe.atStart.found);
    EXPECT_EQ(probe.atStart.rangeLow, 0);
    EXPECT_EQ(probe.atStart.rangeHigh, 3) << "one step per counted title";
    EXPECT_EQ(probe.atStart.position, 0);
    EXPECT_EQ(probe.atStart.labelText, "Cancel");
    ASSERT_EQ(probe.afterReports.size(), 3u);
    // Position counts the reports made so far: 1 after "Sports: Pinball", 3 after "Sports: Go",
    // which equals rangeHigh.
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(probe.afterReports[i].position, static_cast<int>(i + 1));
        EXPECT_EQ(probe.afterReports[i].labelText, probe.reports[i]);
    }
    // The pointer and the window are checked separately, since clearing one does not prove that
    // the other is gone.
    EXPECT_EQ(currentStatusWindow, nullptr);
    EXPECT_FALSE(ViewStatusWindow().found) << "the window closes when the update returns";
}

TEST_F(InstallRunTest, AnEmptyContentRegistryStillRunsTheUpdateOverAnEmptyBar) {
    // Nothing is seeded, so no titles are counted and the range ends at 0. The probe has no
    // reports either, which leaves the label at its initial text.
    SetupBlock block = MakeBlock("C:\\Games\\Library", "1.0");
    RunInstall(block.Params(), ProbingUpdate);
    EXPECT_EQ(probe.calls, 1);
    ASSERT_TRUE(probe.atStart.found);
    EXPECT_EQ(probe.atStart.rangeHigh, 0);
    EXPECT_EQ(probe.atStart.labelText, "Cancel");
}

TEST_F(InstallRunTest, WithoutASetupWindowTheUpdateRunsWithNothingShown) {
    SetupBlock block = MakeBlock("C:\\Games\\Library", "1.0");
    block.SetWindow(nullptr);
    // One report makes the update use its callback even though there is no progress window to show
    // it in.
    probe.reports = {"Sports: Pinball"};
    RunInstall(block.Params(), ProbingUpdate);
    EXPECT_EQ(probe.calls, 1);
    EXPECT_FALSE(probe.atStart.found);
    EXPECT_EQ(Recorded(kLibraryFolderKey), "C:\\Games\\Library\\");
}

// The version has no expected counterpart because it must be recorded exactly as given; only the
// folder may gain a backslash.
struct RecordCase {
    const char* name;
    std::string maindir;
    std::string version;
    std::string recordedFolder;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// RecordCase. Failures then show the case name instead of raw bytes.
void PrintTo(const RecordCase& recordCase, std::ostream* out) {
    *out << recordCase.name;
}

class InstallRecordTest : public InstallRunTest, public testing::WithParamInterface<RecordCase> {};

TEST_P(InstallRecordTest, RecordsTheFolderEndingInABackslashAndTheVersion) {
    SetupBlock block = MakeBlock(GetParam().maindir, GetParam().version);
    RunInstall(block.Params(), ProbingUpdate);
    EXPECT_EQ(Recorded(kLibraryFolderKey), GetParam().recordedFolder);
    EXPECT_EQ(Recorded(kVersionKey), GetParam().version);
    EXPECT_EQ(probe.calls, 1);
}

// The two long cases sit on the upper limit. "C:\" plus 255 letters is 258 characters; the added
// backslash makes 259, and the terminating null makes 260, the value of MAX_PATH. The variant that
// already ends in a backslash has the same 259 characters and must not gain another. Case names
// become part of the test names, so they must be unique and use only letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Folders, InstallRecordTest,
    testing::Values(
        RecordCase{"NoBackslash", "C:\\Games\\Library", "1.0", "C:\\Games\\Library\\"},
        RecordCase{"Backslash", "C:\\Games\\Library\\", "2.5 beta", "C:\\Games\\Library\\"},
        RecordCase{"EmptyVersion", "C:\\Games\\Library", "", "C:\\Games\\Library\\"},
        RecordCase{"LongestThatTakesItsBackslash", "C:\\" + std::string(255, 'a'), "1.0",
                   "C:\\" + std::string(255, 'a') + "\\"},
        RecordCase{"LongestWithItsBackslash", "C:\\" + std::string(255, 'a') + "\\", "1.0",
                   "C:\\" + std::string(255, 'a') + "\\"},
        RecordCase{"DriveRoot", "d:\\", "1.0", "d:\\"},
        RecordCase{"Share", "\\\\server\\share\\Library", "1.0", "\\\\server\\share\\Library\\"},
        RecordCase{"ShareRoot", "\\\\server\\share", "1.0", "\\\\server\\share\\"},
        RecordCase{"NamesThatOnlyLookLikeDevices", "C:\\Games\\con1\\icon.lib", "1.0",
                   "C:\\Games\\con1\\icon.lib\\"}),
    [](const testing::TestParamInfo<RecordCase>& info) { return std::string(info.param.name); });

TEST_F(InstallRunTest, AMissingVersionIsRecordedAsTheEmptyText) {
    SetupBlock block(64, 512);
    // The block has no %LBVERSION%, and also no %SRCDIR% and no window, yet the folder must still
    // be recorded.
    block.AddVariable("%MAINDIR%", "C:\\Games\\Library");
    RunInstall(block.Params(), ProbingUpdate);
    EXPECT_EQ(Recorded(kVersionKey), "");
    EXPECT_EQ(Recorded(kLibraryFolderKey), "C:\\Games\\Library\\");
}

// Blocks after which the run must leave the registry and the screen as they
// were and never start the update.
struct IdleCase {
    const char* name;
    // Zero in one case only; the others use 1, so the folder is the sole reason for those runs to
    // stop.
    unsigned runFlag;
    // Tells a block without the variable from one that holds it with an empty text.
    bool hasMaindir;
    std::string maindir;
};

void PrintTo(const IdleCase& idleCase, std::ostream* out) {
    *out << idleCase.name;
}

class InstallIdleTest : public InstallRunTest, public testing::WithParamInterface<IdleCase> {};

TEST_P(InstallIdleTest, DoesNothingAtAll) {
    // An earlier record gives the run something to overwrite or clear, so either would show up in
    // the snapshot.
    sandbox.SetDefaultValue(kLibraryFolderKey, "D:\\Earlier\\");
    SeedContentRegistry(sandbox, {{"Sports", {"Pinball"}}});
    // Must follow the seeding and precede the run, or the comparison would report the test's own
    // writes.
    const std::string before = RegistrySnapshot(sandbox);
    SetupBlock block(64, 512);
    if (GetParam().hasMaindir) {
        block.AddVariable("%MAINDIR%", GetParam().maindir);
    }
    block.AddVariable("%LBVERSION%", "1.0");
    block.SetRunFlag(GetParam().runFlag);
    // With a real window and a counted title available, the absence of a progress window can only
    // come from the run stopping early.
    block.SetWindow(setup.Handle());
    setup.ObserveWhenPumped([] {});

    RunInstall(block.Params(), ProbingUpdate);

    EXPECT_EQ(RegistrySnapshot(sandbox), before);
    EXPECT_EQ(probe.calls, 0);
    EXPECT_EQ(setup.ObservedCount(), 0) << "no window, so no message was pumped";
}

// The length limit is met from the other side here: "C:\" plus 256 letters is 259 characters, so a
// backslash would make 260 and leave no room for the terminating null in 260 bytes. The device
// cases vary letter case, extension, trailing space and dot, and position in the path, because a
// comparison with the bare name would miss them. In "\xB9\\lib" the backslash ends the hex escape,
// which would otherwise take in any hex digits that follow.
INSTANTIATE_TEST_SUITE_P(
    Blocks, InstallIdleTest,
    testing::Values(IdleCase{"RunFlagZero", 0, true, "C:\\Games\\Library"},
                    IdleCase{"NoMaindir", 1, false, ""}, IdleCase{"EmptyMaindir", 1, true, ""},
                    IdleCase{"MaindirWithNoRoomForItsBackslash", 1, true,
                             "C:\\" + std::string(256, 'a')},
                    IdleCase{"MaindirTooLongForItsBuffer", 1, true, "C:\\" + std::string(400, 'a')},
                    // Read later against some program's current folder.
                    IdleCase{"Relative", 1, true, "lib"},
                    IdleCase{"RelativeWithFolders", 1, true, "Games\\lib\\"},
                    IdleCase{"DotRelative", 1, true, ".\\lib"},
                    IdleCase{"DriveRelative", 1, true, "C:lib"},
                    IdleCase{"RootedOnTheCurrentDrive", 1, true, "\\lib"},
                    IdleCase{"ServerWithoutShare", 1, true, "\\\\server"},
                    IdleCase{"DeviceNamespace", 1, true, "\\\\.\\C:\\lib"},
                    IdleCase{"RawNamespace", 1, true, "\\\\?\\C:\\lib"},
                    IdleCase{"SlashesOnly", 1, true, "C:/Games/lib"},
                    // Windows opens these as devices.
                    IdleCase{"Con", 1, true, "C:\\Games\\CON\\"},
                    IdleCase{"NulWithExtension", 1, true, "C:\\Games\\nul.lib\\"},
                    IdleCase{"AuxWithTrailingSpaceAndDot", 1, true, "C:\\Games\\Aux .\\"},
                    IdleCase{"ComSuperscript", 1, true, "C:\\com\xB9\\lib"},
                    IdleCase{"DeviceShare", 1, true, "\\\\server\\prn\\lib"},
                    IdleCase{"Stream", 1, true, "C:\\Games\\lib:x"}),
    [](const testing::TestParamInfo<IdleCase>& info) { return std::string(info.param.name); });

TEST_F(InstallRunTest, ANullBlockDoesNothing) {
    const std::string before = RegistrySnapshot(sandbox);
    RunInstall(nullptr, ProbingUpdate);
    EXPECT_EQ(probe.calls, 0);
    EXPECT_EQ(RegistrySnapshot(sandbox), before);
}

TEST_F(InstallRunTest, ASingleRefusedAllocationAnywhereLeavesTheRunWhole) {
    SeedContentRegistry(sandbox, {{"Sports", {"Pinball", "Chess"}}});
    probe.reports = {"Sports: Pinball", "Sports: Chess"};
    SetupBlock block = MakeBlock("C:\\Games\\Library", "1.0");
    // This probe has no reports, so the count covers a run in which the update makes no callback.
    // The run also writes the registry records, so the later runs start with them already present.
    UpdateProbe counting;
    g_probe = &counting;
    const int allocations = AllocationsOf([&block] { RunInstall(block.Params(), ProbingUpdate); });
    ASSERT_GT(allocations, 0);
    bool ranWithoutWindow = false;
    // Moves the refusal through the run: with three allocations, granted = 0 refuses the first and
    // granted = 2 the last.
    for (int granted = 0; granted < allocations; ++granted) {
        UpdateProbe fresh;
        fresh.reports = probe.reports;
        g_probe = &fresh;
        // Armed just before the run and reset right after it, so the checks below work with normal
        // allocation.
        AllocationFaults::FailAfter(granted);
        RunInstall(block.Params(), ProbingUpdate);
        AllocationFaults::Reset();
        ASSERT_EQ(fresh.calls, 1) << "refusal after " << granted;
        // Whether or not the window could be made, the pointer and the screen must agree.
        EXPECT_EQ(fresh.atStart.found, fresh.hadStatusWindow) << "refusal after " << granted;
        // Gathered over the whole loop, because which allocation belongs to the window is not
        // fixed here.
        ranWithoutWindow = ranWithoutWindow || !fresh.hadStatusWindow;
        EXPECT_EQ(currentStatusWindow, nullptr);
        ASSERT_FALSE(ViewStatusWindow().found) << "refusal after " << granted;
    }
    // The last `fresh` is already destroyed, so the pointer goes back to the fixture's probe.
    g_probe = &probe;
    EXPECT_TRUE(ranWithoutWindow) << "one of the refusals hit the window object";
}

TEST_F(InstallRunTest, ProgressReportsGoToTheCurrentWindowOnly) {
    ReportProgress("Sports: Pinball");  // no window: nothing happens
    TStatusWindow window(setup.Handle(), 4);
    currentStatusWindow = &window;
    ReportProgress("Sports: Chess");
    // Only the pointer is cleared; the window lives until the end of the test, so a third report
    // that still reached it would show as position 2 and "Sports: Go".
    currentStatusWindow = nullptr;
    ReportProgress("Sports: Go");
    StatusWindowView view = ViewStatusWindow();
    EXPECT_EQ(view.position, 1);
    EXPECT_EQ(view.labelText, "Sports: Chess");
}

TEST_F(InstallRunTest, CountTitlesCountsEveryTitleOfEveryCategory) {
    EXPECT_EQ(CountTitles(), 0) << "no content registry";
    SeedContentRegistry(sandbox, {{"Sports", {"Pinball", "Chess", "Go"}}, {"Games", {}}});
    EXPECT_EQ(CountTitles(), 3);
    // Adds to the first seeding: the three titles in "Sports" remain and "Favorites" brings one
    // more, 3 + 1 = 4, although "Pinball" is in both.
    SeedContentRegistry(sandbox, {{"Favorites", {"Pinball"}}});
    EXPECT_EQ(CountTitles(), 4) << "a title filed under two categories counts twice";
}

}  // namespace
