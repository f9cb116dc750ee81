// DoInstall of the built LbInstaller.dll, called as the setup program calls
// it: records, title count, progress window and the real content update, in a
// scratch registry and a scratch folder. The test's setup window looks at the
// progress window from its own timer while the module pumps messages.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "hosts/setup/SetupBlock.h"
#include "ludobox/LbInstaller.h"
#include "tests/wine/support/InstallFixtures.h"
#include "tests/wine/support/RegistrySandbox.h"
#include "tests/wine/support/SetupWindow.h"
#include "tests/wine/support/StdcallProbe.h"
#include "tests/wine/support/TempFolder.h"

namespace {

// Runs DoInstall on blocks that differ in run flag, variables and install folder, then compares
// the registry, the scratch folder and the recorded window views with what each case should leave.
// The DLL is loaded once per test suite, while each test has its own sandbox, folder and setup
// window. A test seeds its state first, arms WatchStatusWindow next and calls doInstall last,
// because views are gathered only while that call pumps messages. The two parameterized fixtures
// build on DoInstallTest, one for the recorded values and one for refused folders.
const char kConsoleKey[] = "Software\\Tessarine\\Vantor\\location\\Console";

class DoInstallTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        module = LoadLibraryA("LbInstaller.dll");
        if (module != nullptr) {
            doInstall = reinterpret_cast<LbDoInstallFunction>(
                reinterpret_cast<void*>(GetProcAddress(module, "DoInstall")));
        }
    }
    static void TearDownTestSuite() {
        if (module != nullptr) {
            FreeLibrary(module);
        }
        // The derived fixtures share these statics and load the DLL again for their own suites, so
        // no stale handle or function pointer may remain.
        module = nullptr;
        doInstall = nullptr;
    }
    void SetUp() override {
        // A fatal failure in SetUp makes the framework skip the test body, so no test calls
        // through a null pointer.
        ASSERT_NE(module, nullptr) << "LbInstaller.dll is not next to the test";
        ASSERT_NE(doInstall, nullptr) << "no export DoInstall";
    }

    // The install folder given to the setup program, without its backslash.
    std::string InstallFolder() const { return WithoutBackslash(temp.PathOf("Library")); }
    // Takes off one backslash at most, so "C:\Lib\" becomes "C:\Lib", and leaves an empty path as
    // it is.
    static std::string WithoutBackslash(std::string path) {
        if (!path.empty() && path.back() == '\\') {
            path.pop_back();
        }
        return path;
    }

    // Leaves the run flag at the block's own default; a test that wants another value sets it on
    // the returned block.
    SetupBlock MakeBlock(const std::string& maindir, const std::string& version) const {
        SetupBlock block(64, 512);
        block.AddVariable("%SRCDIR%", "D:\\");
        block.AddVariable("%MAINDIR%", maindir);
        block.AddVariable("%LBVERSION%", version);
        block.SetWindow(setup.Handle());
        return block;
    }

    // The earlier version's console folder, with one file of the user's.
    void SeedEarlierVersion() {
        temp.WriteBytes("Old\\notes.txt", "mine");
        SeedConsoleFolder(sandbox, temp.PathOf("Old\\"));
    }

    // Arms an observer that records the progress window each time the
    // module's pumping reaches the setup window's timer, for the whole run.
    void WatchStatusWindow() {
        // The observer arms its successor from within, which keeps the watch going for the whole
        // run. It holds a pointer to the fixture, so it must not fire after the test object is
        // gone.
        setup.ObserveWhenPumped([this] {
            views.push_back(ViewStatusWindow());
            WatchStatusWindow();
        });
    }

    std::string Recorded(const char* key) const {
        // The preset text tells a record that could not be read from one that exists with an empty
        // value, which the case without a version expects.
        std::string value = "(missing)";
        sandbox.DefaultValue(key, value);
        return value;
    }

    static HMODULE module;
    static LbDoInstallFunction doInstall;

    RegistrySandbox sandbox;
    TempFolder temp;
    SetupWindow setup{100, 100, 640, 480};
    std::vector<StatusWindowView> views;
};

HMODULE DoInstallTest::module = nullptr;
LbDoInstallFunction DoInstallTest::doInstall = nullptr;

TEST_F(DoInstallTest, ExportsThePlainNameWithTheStandardCallingConvention) {
    // With the standard calling convention a 32-bit compiler decorates the name with the argument
    // bytes, 4 for one pointer. The setup program asks for the plain name, so the decorated one
    // must not be exported.
    EXPECT_EQ(GetProcAddress(module, "DoInstall@4"), nullptr);
    const std::uintptr_t arguments[] = {0};  // a null block: nothing happens
    StackMeasuredCall call =
        CallAndMeasureStack(reinterpret_cast<const void*>(doInstall), arguments, 1);
    EXPECT_EQ(call.stackDrift, 0);
    EXPECT_EQ(static_cast<std::int32_t>(call.result), 0);
}

TEST_F(DoInstallTest, RunFlagZeroTouchesNothing) {
    SeedEarlierVersion();
    SeedContentRegistry(sandbox, {{"Sports", {"Pinball"}}});
    sandbox.SetDefaultValue(kLibraryFolderKey, "D:\\Earlier\\");
    // Taken after all seeding, so that any later difference comes from the call itself.
    const std::string before = RegistrySnapshot(sandbox);
    SetupBlock block = MakeBlock(InstallFolder(), "2.0");
    block.SetRunFlag(0);
    WatchStatusWindow();

    EXPECT_EQ(doInstall(block.Params()), 0);

    EXPECT_EQ(RegistrySnapshot(sandbox), before);
    EXPECT_FALSE(temp.Exists("Library"));
    EXPECT_EQ(temp.ReadBytes("Old\\notes.txt"), "mine");
    EXPECT_TRUE(views.empty()) << "no window and no message pumped";
}

struct RecordCase {
    const char* name;
    bool trailingBackslash;
    bool hasVersion;
    std::string version;
};

void PrintTo(const RecordCase& recordCase, std::ostream* out) {
    *out << recordCase.name;
}

// DoInstallTest is already a testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class DoInstallRecordTest : public DoInstallTest, public testing::WithParamInterface<RecordCase> {};

TEST_P(DoInstallRecordTest, RecordsTheLibraryFolderAndTheVersion) {
    std::string folder = InstallFolder() + (GetParam().trailingBackslash ? "\\" : "");
    SetupBlock block(64, 512);
    block.AddVariable("%MAINDIR%", folder);
    if (GetParam().hasVersion) {
        block.AddVariable("%LBVERSION%", GetParam().version);
    }
    block.SetWindow(setup.Handle());

    EXPECT_EQ(doInstall(block.Params()), 0);

    // Both spellings of the install folder must end in exactly one backslash: it is added when
    // missing and not doubled when given.
    EXPECT_EQ(Recorded(kLibraryFolderKey), InstallFolder() + "\\");
    EXPECT_EQ(Recorded(kVersionKey), GetParam().hasVersion ? GetParam().version : "");
}

INSTANTIATE_TEST_SUITE_P(Variables, DoInstallRecordTest,
                         testing::Values(RecordCase{"NoBackslash", false, true, "2.0"},
                                         RecordCase{"Backslash", true, true, "2.0.1 beta"},
                                         RecordCase{"NoVersion", false, false, ""}),
                         [](const testing::TestParamInfo<RecordCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(DoInstallTest, AnEmptyContentRegistryStillRunsTheUpdate) {
    SeedEarlierVersion();
    SetupBlock block = MakeBlock(InstallFolder(), "2.0");
    WatchStatusWindow();

    EXPECT_EQ(doInstall(block.Params()), 0);

    ASSERT_FALSE(views.empty()) << "the module pumps the setup window's messages";
    const StatusWindowView& first = views.front();
    ASSERT_TRUE(first.found);
    EXPECT_EQ(first.title, "Updating Content");
    // With no titles to count, the bar's range is 0 to 0, yet the window is shown and the update
    // still runs.
    EXPECT_EQ(first.rangeLow, 0);
    EXPECT_EQ(first.rangeHigh, 0);
    EXPECT_EQ(first.labelText, "Cancel");
    ExpectedPlacement expected = PlacementOver(setup.Rect());
    EXPECT_EQ(first.left, expected.left);
    EXPECT_EQ(first.top, expected.top);
    EXPECT_EQ(first.width, expected.width);
    EXPECT_EQ(first.height, expected.height);

    EXPECT_TRUE(temp.Exists("Library\\UpgradeLog.txt")) << "the update ran";
    // The record named the Old folder before the call, so finding the new library folder here
    // shows that the run got as far as moving it.
    EXPECT_EQ(Recorded(kConsoleKey), InstallFolder() + "\\") << "and ended with the rescue";
    EXPECT_FALSE(ViewStatusWindow().found) << "the window is gone after the return";
}

TEST_F(DoInstallTest, TheBarStepsOncePerTitleOfTheUpdate) {
    SeedEarlierVersion();
    SeedContentRegistry(sandbox, {{"Sports", {"Pinball", "Chess"}}});
    SetupBlock block = MakeBlock(InstallFolder(), "2.0");
    WatchStatusWindow();

    EXPECT_EQ(doInstall(block.Params()), 0);

    ASSERT_FALSE(views.empty());
    EXPECT_EQ(views.front().rangeHigh, 2);
    EXPECT_EQ(views.front().position, 0);
    std::vector<std::string> texts;
    for (const StatusWindowView& view : views) {
        EXPECT_EQ(view.rangeHigh, 2);
        // The timer may see one title several times, so repeats in a row are folded: "Cancel",
        // "Sports: Pinball", "Sports: Pinball", "Sports: Chess" gives two texts.
        if (view.labelText != "Cancel" && (texts.empty() || texts.back() != view.labelText)) {
            texts.push_back(view.labelText);
        }
    }
    EXPECT_EQ(views.back().position, 2) << "one step per title";
    ASSERT_EQ(texts.size(), 2u);
    for (const std::string& text : texts) {
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test. The title itself is not compared, which leaves the order of the two titles open.
        EXPECT_EQ(text.rfind("Sports: ", 0), 0u) << text;
    }
    EXPECT_FALSE(ViewStatusWindow().found);
}

TEST_F(DoInstallTest, WithoutAConsoleFolderOnlyTheRecordsChange) {
    SetupBlock block = MakeBlock(InstallFolder(), "2.0");
    WatchStatusWindow();

    EXPECT_EQ(doInstall(block.Params()), 0);

    EXPECT_EQ(Recorded(kLibraryFolderKey), InstallFolder() + "\\");
    EXPECT_EQ(Recorded(kVersionKey), "2.0");
    // The parent key is checked as well, since merely looking for the console record must not
    // create it.
    EXPECT_FALSE(sandbox.KeyExists("Software\\Tessarine\\Vantor\\location"));
    EXPECT_FALSE(temp.Exists("Library")) << "the update returned at once";
    ASSERT_FALSE(views.empty()) << "the window showed up";
    EXPECT_TRUE(views.front().found);
    EXPECT_EQ(views.front().labelText, "Cancel");
    EXPECT_FALSE(ViewStatusWindow().found) << "and closed again";
}

// Install folders that are not one full path free of device names: each
// would be recorded and later read against some program's current folder, or
// name a device.
struct RefusedFolderCase {
    const char* name;
    std::string maindir;  // "<temp>" stands for the scratch folder, without its backslash
};

void PrintTo(const RefusedFolderCase& refusedCase, std::ostream* out) {
    *out << refusedCase.name;
}

class DoInstallRefusedFolderTest : public DoInstallTest,
                                   public testing::WithParamInterface<RefusedFolderCase> {
protected:
    std::string Maindir() const {
        // The scratch path goes in without its backslash because the cases write their own: with a
        // scratch folder "C:\T\", "<temp>\CON\" becomes "C:\T\CON\". Cases without the mark pass
        // through unchanged.
        std::string maindir = GetParam().maindir;
        const std::string mark = "<temp>";
        const std::size_t at = maindir.find(mark);
        if (at != std::string::npos)
            maindir.replace(at, mark.size(), WithoutBackslash(temp.PathOf("")));
        return maindir;
    }
};

TEST_P(DoInstallRefusedFolderTest, RecordsNothingAndRunsNoUpdate) {
    SeedEarlierVersion();
    SeedContentRegistry(sandbox, {{"Sports", {"Pinball"}}});
    // An older record is in place so that the test can tell a refusal from an update that falls
    // back on it: the record must survive and its folder must not be made.
    sandbox.SetDefaultValue(kLibraryFolderKey, temp.PathOf("Earlier\\"));
    const std::string before = RegistrySnapshot(sandbox);
    SetupBlock block = MakeBlock(Maindir(), "2.0");
    WatchStatusWindow();

    // A refusal returns 0 just like a finished install, so only the registry, the files and the
    // views can show it.
    EXPECT_EQ(doInstall(block.Params()), 0);

    EXPECT_EQ(RegistrySnapshot(sandbox), before);
    EXPECT_EQ(temp.ReadBytes("Old\\notes.txt"), "mine");
    EXPECT_FALSE(temp.Exists("Earlier"));
    EXPECT_TRUE(views.empty());
}

// "C:lib" depends on the current folder of drive C and "\lib" on the current drive. Device names
// are matched without regard to case, extension or trailing spaces and dots, and in any part of
// the path, so "nul.lib", "Aux ." and a middle "lpt3" are refused too.
INSTANTIATE_TEST_SUITE_P(
    Folders, DoInstallRefusedFolderTest,
    testing::Values(RefusedFolderCase{"Empty", ""}, RefusedFolderCase{"Relative", "lib"},
                    RefusedFolderCase{"RelativeWithBackslash", "Library\\"},
                    RefusedFolderCase{"DriveRelative", "C:lib"},
                    RefusedFolderCase{"RootedOnTheCurrentDrive", "\\lib"},
                    RefusedFolderCase{"DeviceNamespace", "\\\\.\\<temp>\\Library"},
                    RefusedFolderCase{"Con", "<temp>\\CON\\"},
                    RefusedFolderCase{"NulWithExtension", "<temp>\\nul.lib\\"},
                    RefusedFolderCase{"AuxWithTrailingSpaceAndDot", "<temp>\\Aux .\\"},
                    RefusedFolderCase{"DeviceInTheMiddle", "<temp>\\lpt3\\Library"}),
    [](const testing::TestParamInfo<RefusedFolderCase>& info) {
        return std::string(info.param.name);
    });

TEST_F(DoInstallTest, AShareIsRecordedAsAFullPath) {
    // Recorded only: the share does not exist, so the update returns at once
    // when it cannot make the library folder there.
    SetupBlock block = MakeBlock("\\\\nosuchserver\\share\\Library", "2.0");

    EXPECT_EQ(doInstall(block.Params()), 0);

    // The two leading backslashes of the share must survive while one is added at the end.
    EXPECT_EQ(Recorded(kLibraryFolderKey), "\\\\nosuchserver\\share\\Library\\");
    EXPECT_EQ(Recorded(kVersionKey), "2.0");
}

}  // namespace
