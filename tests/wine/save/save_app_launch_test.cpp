// Starting the save application, and the error box when it cannot start.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/String.h"
#include "save/ErrorBox.h"
#include "save/SaveAppLaunch.h"
#include "tests/wine/save/ErrorBoxWatcher.h"
#include "tests/wine/save/SaveAppStandIn.h"
#include "tests/wine/support/RegistrySandbox.h"
#include "tests/wine/support/TempFolder.h"

namespace {

const char kLibraryRecord[] = "Software\\Orvenna\\ludoboxdirectory";
const char kReplacement[] =
    "Software\\Tessarine\\Vantor 8\\uicontrol\\remotesavenotenoughmemorytext";
const char kNotEnoughMemory[] = "There is not enough memory available to save the title.";

class SaveAppLaunchTest : public testing::Test {
protected:
    void SetUp() override { registry.SetDefaultValue(kLibraryRecord, library.Path()); }

    // Launches with a watcher; the boxes that were shown.
    std::vector<SeenBox> LaunchExpectingFailure() {
        // Must exist before the launch so that it sees the box; its list is taken before it is
        // destroyed.
        ErrorBoxWatcher watcher;
        EXPECT_FALSE(LaunchSaveApp());
        return watcher.Boxes();
    }

    RegistrySandbox registry;
    TempFolder library;
};

TEST_F(SaveAppLaunchTest, StartsTheSaveApplicationWithTheCommandLineGo) {
    ASSERT_TRUE(InstallSaveAppStandIn(library.PathOf("SaveApp.exe")));
    ErrorBoxWatcher watcher;
    EXPECT_TRUE(LaunchSaveApp());
    EXPECT_EQ(WaitForFileText(library.PathOf("SaveAppCommandLine.txt")), "go");
    EXPECT_TRUE(watcher.Boxes().empty());
}

TEST_F(SaveAppLaunchTest, MissingProgramShowsTheBuiltInTextUnderAnEmptyCaption) {
    const std::vector<SeenBox> boxes = LaunchExpectingFailure();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, "");
    EXPECT_EQ(boxes[0].text, kNotEnoughMemory);
}

TEST_F(SaveAppLaunchTest, MissingProgramShowsTheRegistryText) {
    registry.SetDefaultValue(kReplacement, "Out of memory");
    const std::vector<SeenBox> boxes = LaunchExpectingFailure();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, "");
    EXPECT_EQ(boxes[0].text, "Out of memory");
}

TEST_F(SaveAppLaunchTest, FolderNamedLikeTheProgramPassesTheTestButCannotStart) {
    // FindSaveApp accepts whatever has the right name, so the failure comes only when starting it,
    // and ends in the same box as a missing program.
    library.MakeSubfolder("SaveApp.exe");
    char path[260];
    EXPECT_TRUE(FindSaveApp(path));
    const std::vector<SeenBox> boxes = LaunchExpectingFailure();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, "");
    EXPECT_EQ(boxes[0].text, kNotEnoughMemory);
}

TEST_F(SaveAppLaunchTest, FindsTheProgramInTheLibraryFolder) {
    char path[260];
    EXPECT_FALSE(FindSaveApp(path));
    // The path is filled in even when nothing is there.
    EXPECT_EQ(std::string(path), library.PathOf("SaveApp.exe"));
    // Two bytes are enough, since the file is looked for and not started.
    library.WriteBytes("SaveApp.exe", "MZ");
    EXPECT_TRUE(FindSaveApp(path));
}

TEST_F(SaveAppLaunchTest, WithoutALibraryRecordThePathIsTheBareName) {
    registry.SetDefaultValue(kLibraryRecord, "");
    char path[260];
    // The result is ignored because a bare name depends on the current folder.
    FindSaveApp(path);
    EXPECT_STREQ(path, "SaveApp.exe");
}

TEST_F(SaveAppLaunchTest, LibraryFolderTooLongFindsNothing) {
    // 240 characters, the backslash, the 11 of "SaveApp.exe" and the NUL make 253, so any library
    // path longer than 7 characters overflows the 260.
    registry.SetDefaultValue(kLibraryRecord, library.Path() + std::string(240, 'x') + "\\");
    char path[260];
    EXPECT_FALSE(FindSaveApp(path));
    // An overlong path leaves an empty text, not a cut one.
    EXPECT_STREQ(path, "");
    EXPECT_EQ(LaunchExpectingFailure().size(), 1u);
}

TEST(ErrorBox, ShowsTheTextUnderAnEmptyCaption) {
    ErrorBoxWatcher watcher;
    ShowError(TString("Something went wrong."));
    const std::vector<SeenBox> boxes = watcher.Boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, "");
    EXPECT_EQ(boxes[0].text, "Something went wrong.");
}

}  // namespace
