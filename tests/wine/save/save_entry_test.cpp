// The save entry: the title folder it names, the order of what it does, and
// what a refused save leaves.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/Allocation.h"
#include "core/String.h"
#include "save/MessageTexts.h"
#include "save/SaveEntry.h"
#include "save/TitleFolder.h"
#include "tests/wine/save/ErrorBoxWatcher.h"
#include "tests/wine/save/FakePlayer.h"
#include "tests/wine/save/SaveScripts.h"
#include "tests/wine/support/EndState.h"
#include "tests/wine/support/RegistrySandbox.h"
#include "tests/wine/support/StdcallProbe.h"
#include "tests/wine/support/TempFolder.h"

namespace {

const char kLibraryRecord[] = "Software\\Orvenna\\ludoboxdirectory";
const char kNotEnoughMemory[] = "There is not enough memory available to save the title.";

struct TickCase {
    std::uint32_t tick;
    const char* text;
};

class TickTextTest : public testing::TestWithParam<TickCase> {};

TEST_P(TickTextTest, TwelveDigits) {
    char text[kTickTextSize];
    FormatTickText(GetParam().tick, text);
    EXPECT_STREQ(text, GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Ticks, TickTextTest,
                         testing::Values(TickCase{0, "000000000000"},
                                         TickCase{12345, "000000012345"},
                                         TickCase{4294967295u, "004294967295"}));

TEST(TitleFolder, IsBuiltUnderTheStagingFolder) {
    char folder[260];
    ASSERT_TRUE(BuildTitleFolder(folder, TString("C:\\Games\\Library\\"), "000000012345"));
    EXPECT_STREQ(folder, "C:\\Games\\Library\\staging\\000000012345\\");
    ASSERT_TRUE(BuildTitleFolder(folder, TString(""), "000000012345"));
    EXPECT_STREQ(folder, "staging\\000000012345\\");
    EXPECT_FALSE(BuildTitleFolder(folder, TString(std::string(240, 'a').c_str()), "000000012345"));
    EXPECT_STREQ(folder, "");
}

class SaveEntryTest : public testing::Test {
protected:
    void SetUp() override { registry.SetDefaultValue(kLibraryRecord, library.Path()); }

    std::string Title(const std::string& name) const {
        return library.PathOf("staging\\" + name + "\\");
    }
    std::string Metadata(const std::string& name) const {
        return library.ReadBytes("staging\\" + name + "\\metadata.txt");
    }
    bool IsStandardMetadata(const std::string& metadata) const {
        return metadata == StandardMetadata(today) || metadata == StandardMetadata(TodayText());
    }

    RegistrySandbox registry;
    TempFolder library;
    FakePlayer player;
    const std::string today = TodayText();
};

TEST_F(SaveEntryTest, SavesTheTitleThenLaunchesWithMetadataComplete) {
    ScriptStandardTitle(player);
    std::string metadataWhenLaunched;
    {
        ErrorBoxWatcher watcher([&] { metadataWhenLaunched = Metadata("000000012345"); });
        EXPECT_TRUE(SaveTitleAt(player.Services(), player.Context(), 12345));
        // No save application in the library: the launch shows the error box.
        const std::vector<SeenBox> boxes = watcher.Boxes();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].caption, "");
        EXPECT_EQ(boxes[0].text, kNotEnoughMemory);
    }
    EXPECT_EQ(player.calls, StandardCalls(Title("000000012345") + "zylmedia\\"));
    EXPECT_EQ(player.foreignContexts, 0);
    EXPECT_TRUE(IsStandardMetadata(metadataWhenLaunched)) << metadataWhenLaunched;
}

struct RefusedCase {
    const char* name;
    std::vector<int> movieCounts;
    bool writesIcon;
    std::size_t callsMade;
};

class RefusedSaveTest : public SaveEntryTest, public testing::WithParamInterface<RefusedCase> {};

TEST_P(RefusedSaveTest, StopsSilentlyWithoutLaunching) {
    ScriptStandardTitle(player);
    player.movieCounts = GetParam().movieCounts;
    player.writesIcon = GetParam().writesIcon;
    ErrorBoxWatcher watcher;
    EXPECT_FALSE(SaveTitleAt(player.Services(), player.Context(), 42));
    const std::vector<std::string> standard = StandardCalls(Title("000000000042") + "zylmedia\\");
    EXPECT_EQ(player.calls,
              std::vector<std::string>(standard.begin(), standard.begin() + GetParam().callsMade));
    EXPECT_TRUE(watcher.Boxes().empty());
    EXPECT_TRUE(library.IsFolder("staging\\000000000042\\zylmedia"));
    EXPECT_EQ(Metadata("000000000042"), "");
}

INSTANTIATE_TEST_SUITE_P(Refusals, RefusedSaveTest,
                         testing::Values(RefusedCase{"NoMovie", {0}, true, 1},
                                         RefusedCase{"IconRefused", {}, false, 3}),
                         [](const testing::TestParamInfo<RefusedCase>& info) {
                             return std::string(info.param.name);
                         });

// The urls metadata.txt names that the player was not asked to write.
std::string UrlsNotWritten(const std::string& metadata, const FakePlayer& player) {
    const std::string open = "<url>";
    const std::string close = "</url>";
    std::string missing;
    for (std::size_t at = metadata.find(open); at != std::string::npos;
         at = metadata.find(open, at + 1)) {
        const std::size_t end = metadata.find(close, at);
        const std::string url = metadata.substr(at + open.size(), end - at - open.size());
        if (player.CountCalls("WriteUrlToFile " + url + " ") == 0)
            missing += " " + url;
    }
    return missing;
}

// Memory that runs out anywhere in one save of the standard title: a refusal
// of each allocation in turn, alone and from there on. The save is then
// whole, or it fails as a refused save does: no save application is started
// (with none in the library, a start would show the error box), metadata.txt
// names no file that was not written, and nothing is written outside the
// title folder. About 900 saves: like the update's fault sweeps, it runs in
// the 64-bit lane only (the 32-bit lane leaves out every *FaultSweepTest*).
class SaveFaultSweepTest : public SaveEntryTest {};

TEST_F(SaveFaultSweepTest, OutOfMemoryAnywhereGivesAWholeSaveOrAFailedOne) {
    ScriptStandardTitle(player);
    long allocations = 0;
    {
        ErrorBoxWatcher watcher;
        AllocationFaults::Reset();
        ASSERT_TRUE(SaveTitleAt(player.Services(), player.Context(), 1));
        allocations = AllocationFaults::Asked();
    }
    ASSERT_GT(allocations, 20);
    std::uint32_t tick = 1;
    int failedSaves = 0;
    // A save application that cannot start shows its box before the entry
    // returns.
    ErrorBoxWatcher watcher;
    for (long at = 1; at <= allocations; ++at) {
        for (const bool sticky : {false, true}) {
            ++tick;
            SCOPED_TRACE(std::string(sticky ? "every allocation from " : "only allocation ") +
                         std::to_string(at) + " of " + std::to_string(allocations) + " refused");
            FakePlayer saving;
            ScriptStandardTitle(saving);
            const std::size_t boxes = watcher.Boxes().size();
            AllocationFaults::FailAfter(at - 1, sticky);
            const bool saved = SaveTitleAt(saving.Services(), saving.Context(), tick);
            AllocationFaults::Reset();
            char name[kTickTextSize];
            FormatTickText(tick, name);
            const std::string metadata = Metadata(name);
            if (saved) {
                EXPECT_TRUE(IsStandardMetadata(metadata)) << metadata;
            } else {
                ++failedSaves;
                EXPECT_EQ(boxes, watcher.Boxes().size())
                    << "a failed save started the save application";
            }
            EXPECT_EQ("", UrlsNotWritten(metadata, saving));
            if (HasFailure())
                return;
        }
    }
    EXPECT_GT(failedSaves, 0);
    std::string outside;
    for (const auto& file : FileHashesBelow(library.Path())) {
        const std::string& path = file.first;
        // "staging\\" + a tick of 12 digits + "\\"
        if (path.compare(0, 8, "staging\\") != 0 || path.size() <= 20 || path[20] != '\\')
            outside += " " + path;
    }
    EXPECT_EQ("", outside) << "written outside the title folders";
}

TEST_F(SaveEntryTest, TwoSavesInOneTickGetTwoTitleFolders) {
    ErrorBoxWatcher watcher;
    ScriptStandardTitle(player);
    EXPECT_TRUE(SaveTitleAt(player.Services(), player.Context(), 777));
    FakePlayer second;
    ScriptStandardTitle(second);
    EXPECT_TRUE(SaveTitleAt(second.Services(), second.Context(), 777));
    EXPECT_EQ(player.IconPath(), Title("000000000777") + "zylmedia\\__ludobox_picon__.bmp");
    EXPECT_EQ(second.IconPath(), Title("000000000777-2") + "zylmedia\\__ludobox_picon__.bmp");
    EXPECT_TRUE(IsStandardMetadata(Metadata("000000000777")));
    EXPECT_TRUE(IsStandardMetadata(Metadata("000000000777-2")));
    EXPECT_EQ(watcher.Boxes().size(), 2u);
}

TEST_F(SaveEntryTest, FileInTheWayOfTheTitleFolderIsPassedOver) {
    library.WriteBytes("staging\\000000000777", "not a folder");
    ScriptStandardTitle(player);
    ErrorBoxWatcher watcher;
    EXPECT_TRUE(SaveTitleAt(player.Services(), player.Context(), 777));
    EXPECT_EQ(player.IconPath(), Title("000000000777-2") + "zylmedia\\__ludobox_picon__.bmp");
    EXPECT_EQ(library.ReadBytes("staging\\000000000777"), "not a folder");
}

TEST_F(SaveEntryTest, LibraryFolderTooLongFailsBeforeAnythingIsAsked) {
    const std::string tooLong = library.Path() + std::string(200, 'x') + "\\";
    registry.SetDefaultValue(kLibraryRecord, tooLong);
    ScriptStandardTitle(player);
    ErrorBoxWatcher watcher;
    EXPECT_FALSE(SaveTitleAt(player.Services(), player.Context(), 1));
    EXPECT_TRUE(player.calls.empty());
    EXPECT_TRUE(watcher.Boxes().empty());
    EXPECT_FALSE(library.Exists(std::string(200, 'x')));
}

// Runs with the process's current folder set to the temporary folder.
class CurrentFolder {
public:
    explicit CurrentFolder(const std::string& folder) {
        GetCurrentDirectoryA(MAX_PATH, saved_);
        SetCurrentDirectoryA(folder.c_str());
    }
    ~CurrentFolder() { SetCurrentDirectoryA(saved_); }

private:
    char saved_[MAX_PATH] = {};
};

TEST(SaveEntryWithoutLibrary, StagesInTheCurrentFolderOnlyWhenItHasAStagingFolder) {
    RegistrySandbox registry;
    TempFolder current;
    CurrentFolder inside(current.Path());
    FakePlayer player;
    ScriptStandardTitle(player);
    ErrorBoxWatcher watcher;
    EXPECT_FALSE(SaveTitleAt(player.Services(), player.Context(), 5));
    EXPECT_TRUE(player.calls.empty());
    EXPECT_FALSE(current.Exists("staging"));

    current.MakeSubfolder("staging");
    EXPECT_TRUE(SaveTitleAt(player.Services(), player.Context(), 5));
    EXPECT_EQ(player.IconPath(), "staging\\000000000005\\zylmedia\\__ludobox_picon__.bmp");
    EXPECT_TRUE(current.Exists("staging\\000000000005\\metadata.txt"));
    // The launch looked for SaveApp.exe in the current folder and found none.
    EXPECT_EQ(watcher.Boxes().size(), 1u);
}

TEST_F(SaveEntryTest, EntryTakesTheStandardConventionAndTheClock) {
    ScriptStandardTitle(player);
    ErrorBoxWatcher watcher;
    const std::uintptr_t arguments[] = {reinterpret_cast<std::uintptr_t>(player.Services()),
                                        player.Context()};
    const std::uint32_t before = GetTickCount();
    const StackMeasuredCall call =
        CallAndMeasureStack(reinterpret_cast<const void*>(&SaveEntry), arguments, 2);
    const std::uint32_t after = GetTickCount();
    EXPECT_EQ(call.stackDrift, 0);
    // The title folder is named after a tick count of the call.
    const std::string icon = player.IconPath();
    const std::string staging = library.PathOf("staging\\");
    ASSERT_EQ(icon.compare(0, staging.size(), staging), 0) << icon;
    const std::uint32_t tick =
        static_cast<std::uint32_t>(std::stoul(icon.substr(staging.size(), 12)));
    EXPECT_LE(before, tick);
    EXPECT_LE(tick, after);
    EXPECT_EQ(icon.substr(staging.size() + 12), "\\zylmedia\\__ludobox_picon__.bmp");
    EXPECT_EQ(watcher.Boxes().size(), 1u);
}

}  // namespace

// A library on a full volume (LB_SMALL_VOLUME, made by
// tools/with-test-volumes.sh): metadata.txt cannot be written whole, so the
// save fails and the save application is not started on it.
TEST(SaveOnTestVolumes, AFullVolumeFailsTheSaveWithoutLaunching) {
    const char* volume = std::getenv("LB_SMALL_VOLUME");
    if (volume == nullptr)
        GTEST_SKIP() << "needs the drives of tools/with-test-volumes.sh";
    RegistrySandbox registry;
    TempFolder library{std::string(volume)};
    TempFolder filler{std::string(volume)};
    registry.SetDefaultValue(kLibraryRecord, library.Path());
    ULARGE_INTEGER available;
    ASSERT_TRUE(GetDiskFreeSpaceExA(library.Path().c_str(), &available, nullptr, nullptr));
    // Room for the icon (one block of the volume) and nothing more.
    const size_t kBlock = 4096;
    ASSERT_GT(available.QuadPart, kBlock);
    filler.WriteBytes("filler.bin",
                      std::string(static_cast<size_t>(available.QuadPart) - kBlock, 'f'));
    FakePlayer player;
    ScriptStandardTitle(player);
    ErrorBoxWatcher watcher;

    EXPECT_FALSE(SaveTitleAt(player.Services(), player.Context(), 9));

    // No launch: a launch without a save application would show the error box.
    EXPECT_TRUE(watcher.Boxes().empty());
    EXPECT_EQ(FakePlayer::IconBytes(),
              library.ReadBytes("staging\\000000000009\\zylmedia\\__ludobox_picon__.bmp"));
    EXPECT_EQ(std::string(), library.ReadBytes("staging\\000000000009\\metadata.txt"));
    filler.WriteBytes("filler.bin", "");
}
