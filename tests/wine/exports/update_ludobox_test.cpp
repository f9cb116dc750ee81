// UpdateLudobox of the built LbInstaller.dll, called as a host calls it: a
// small earlier-version library carried into the new layout end to end, its
// log compared byte for byte.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "installer/Exports.h"
#include "tests/wine/support/EarlierLibrary.h"
#include "tests/wine/support/RegistrySandbox.h"
#include "tests/wine/support/StdcallProbe.h"
#include "tests/wine/support/TempFolder.h"
#include "tests/wine/support/TextOnDisk.h"

namespace {

const char kConsoleKey[] = "Software\\Tessarine\\Vantor\\location\\Console";

std::vector<std::string> g_progress;

void LB_STDCALL RecordProgress(const char* text) {
    g_progress.push_back(text);
}

class UpdateLudoboxTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        module = LoadLibraryA("LbInstaller.dll");
        if (module != nullptr) {
            update = reinterpret_cast<UpdateLudoboxFunction>(
                reinterpret_cast<void*>(GetProcAddress(module, "UpdateLudobox")));
        }
    }
    static void TearDownTestSuite() {
        if (module != nullptr)
            FreeLibrary(module);
        module = nullptr;
        update = nullptr;
    }
    void SetUp() override {
        ASSERT_NE(module, nullptr) << "LbInstaller.dll is not next to the test";
        ASSERT_NE(update, nullptr) << "no export UpdateLudobox";
        g_progress.clear();
    }

    std::string Console() const { return root.PathOf("Old\\"); }
    std::string Library() const { return root.PathOf("New\\"); }

    // Two categories of one title each, the earlier version's obsolete files
    // and two files of the user's; the new library already holds two default
    // categories and the user's folder "saves".
    EarlierLibrary SmallLibrary() const {
        EarlierLibrary earlier(Console());
        earlier.Category("Sports")
            .Title("Pinball", "xyz://site/games/pinball.vng")
            .With("xyz://site/games/pinball/table.bin")
            .Unused("notes.txt")
            .Position(1);
        earlier.Category("Puzzles").Title("Tiles", "xyz://site/puzzles/tiles.vng").Position(1);
        earlier.UserFile("saves\\slot1.sav").UserFile("mine.txt").ObsoleteFiles();
        return earlier;
    }

    void Seed(const EarlierLibrary& earlier) {
        ASSERT_TRUE(earlier.Write());
        ASSERT_TRUE(RecordLibraryFolder(Library()));
        root.WriteBytes("New\\content\\Games\\Sample\\metadata.txt", "sample");
        root.WriteBytes("New\\content\\Cartoons\\Sample\\metadata.txt", "sample");
        root.MakeSubfolder("New\\saves");
    }

    static HMODULE module;
    static UpdateLudoboxFunction update;
    RegistrySandbox sandbox;
    TempFolder root;
};

HMODULE UpdateLudoboxTest::module = nullptr;
UpdateLudoboxFunction UpdateLudoboxTest::update = nullptr;

TEST_F(UpdateLudoboxTest, CarriesASmallLibraryIntoTheNewLayout) {
    Seed(SmallLibrary());

    update(RecordProgress);

    EXPECT_EQ(OnDisk("Updating Titles:\n"
                     "Success - [Puzzles: Tiles]\n"
                     "Success - [Sports: Pinball]\n"
                     "Removing default category: cartoons\n"
                     "Removing default category: classics\n"
                     "Removing default category: favorites\n"
                     "Removing default category: games\n"
                     "Removing default category: more\n"
                     "Done.\n"
                     "\n"
                     "Rescuing User Files (if any):\n"
                     "rescued: " +
                     Library() +
                     "saves\\slot1.sav\n"
                     "rescued: " +
                     Library() +
                     "mine.txt\n"
                     "Done.\n"),
              root.ReadBytes("New\\UpgradeLog.txt"));
    EXPECT_EQ((std::vector<std::string>{"Puzzles: Tiles", "Sports: Pinball"}), g_progress);

    const std::string pinball = "New\\content\\Sports\\Pinball\\";
    EXPECT_EQ("Pinball pinball.vng\n", root.ReadBytes(pinball + "zylmedia\\pinball.vng"));
    EXPECT_EQ("Pinball pinball\\table.bin\n",
              root.ReadBytes(pinball + "zylmedia\\pinball\\table.bin"));
    EXPECT_EQ("Pinball icon icon.bmp\n",
              root.ReadBytes(pinball + "zylmedia\\__ludobox_picon__.bmp"));
    EXPECT_TRUE(root.Exists(pinball + "metadata.txt"));
    EXPECT_EQ("Tiles\r\n", root.ReadBytes("New\\content\\Puzzles\\metadata.txt"));
    EXPECT_FALSE(root.Exists("New\\content\\Games"));
    EXPECT_FALSE(root.Exists("New\\content\\Cartoons"));
    EXPECT_EQ("user file saves\\slot1.sav\n", root.ReadBytes("New\\saves\\slot1.sav"));
    EXPECT_EQ("user file mine.txt\n", root.ReadBytes("New\\mine.txt"));
    EXPECT_FALSE(root.Exists("Old"));
    EXPECT_FALSE(sandbox.KeyExists("Software\\Tessarine\\LudoBox"));
    std::string console;
    ASSERT_TRUE(sandbox.DefaultValue(kConsoleKey, console));
    EXPECT_EQ(Library(), console);
}

TEST_F(UpdateLudoboxTest, RunsWithoutACallbackAndASecondRunChangesNothing) {
    Seed(SmallLibrary());

    update(nullptr);
    const std::string firstLog = root.ReadBytes("New\\UpgradeLog.txt");
    EXPECT_NE(std::string::npos, firstLog.find("Success - [Sports: Pinball]"));
    update(nullptr);

    EXPECT_EQ(OnDisk("Updating Titles:\n"
                     "Done.\n"
                     "\n"
                     "\n"
                     "Overlay Install: No Need To Rescue User Files\n"),
              root.ReadBytes("New\\UpgradeLog.txt"));
    EXPECT_EQ("Pinball pinball.vng\n",
              root.ReadBytes("New\\content\\Sports\\Pinball\\zylmedia\\pinball.vng"));
    EXPECT_EQ("user file mine.txt\n", root.ReadBytes("New\\mine.txt"));
}

// The earlier media folder goes only as far as the update took it over: the
// files of a title that could not be migrated stay, and the log names them.
TEST_F(UpdateLudoboxTest, KeepsTheFilesOfATitleThatCouldNotMigrate) {
    EarlierLibrary earlier = SmallLibrary();
    earlier.Category("Broken").Title("Lost", "xyz://site/lost/lost.vng").NoIcon();
    Seed(earlier);
    // A file where the staging folder belongs: no title can be built there.
    root.WriteBytes("New\\staging", "in the way");
    update(nullptr);

    const std::string log = root.ReadBytes("New\\UpgradeLog.txt");
    EXPECT_NE(std::string::npos, log.find("Failure - [Broken: Lost]")) << log;
    EXPECT_EQ("Lost lost.vng\n", root.ReadBytes("Old\\Content\\Zylmedia\\Lost\\lost.vng"));
    EXPECT_EQ("Pinball pinball.vng\n",
              root.ReadBytes("Old\\Content\\Zylmedia\\Pinball\\pinball.vng"));
    EXPECT_NE(std::string::npos,
              log.find(OnDisk("\n" + Console() + " couldn't be deleted because of:\n")))
        << log;
    EXPECT_NE(std::string::npos,
              log.find(OnDisk(Console() + "Content\\Zylmedia\\Lost\\lost.vng\n")));
}

TEST_F(UpdateLudoboxTest, RemovesItsOwnArgumentFromTheStack) {
    Seed(EarlierLibrary(Console()));
    const std::uintptr_t arguments[] = {0};
    const StackMeasuredCall call =
        CallAndMeasureStack(reinterpret_cast<const void*>(update), arguments, 1);
    EXPECT_EQ(0, call.stackDrift);
    EXPECT_TRUE(root.Exists("New\\UpgradeLog.txt"));
}

}  // namespace
