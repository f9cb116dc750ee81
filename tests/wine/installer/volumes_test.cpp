// The update on real disks: a library on another volume, a volume too small
// for what must cross, and an earlier folder that cannot be reached. The
// drives come from tools/with-test-volumes.sh: LB_SMALL_VOLUME, a small volume
// of its own, and LB_UNREACHABLE_VOLUME, a letter that points nowhere. In every
// case nothing is lost, nothing is written outside the two folders, and the
// log says what happened.
#include <gtest/gtest.h>

#include <algorithm>

#include <windows.h>

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "core/String.h"
#include "installer/RescueUserFiles.h"
#include "tests/wine/support/EarlierLibrary.h"
#include "tests/wine/support/FolderListing.h"
#include "tests/wine/support/RegistrySandbox.h"
#include "tests/wine/support/TempFolder.h"
#include "updater/PositionManager.h"
#include "updater/UpdateLudobox.h"
#include "updater/UpdatePreconditions.h"

namespace {

const char kCatalogueKey[] = "Software\\Tessarine\\LudoBox\\content\\categories";
const char kConsoleRecord[] = "Software\\Tessarine\\Vantor\\location\\Console";
const long long kMegabyte = 1024LL * 1024LL;

std::string Drive(const char* variable) {
    const char* value = std::getenv(variable);
    return value != nullptr ? value : "";
}

// Bytes of one size, different for every file, so that a cut or swapped copy
// shows.
std::string Pattern(const std::string& seed, long long size) {
    std::string bytes(static_cast<size_t>(size), '\0');
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>(seed[i % seed.size()] + i / 4096);
    return bytes;
}

long long FreeBytes(const std::string& folder) {
    ULARGE_INTEGER available;
    if (!GetDiskFreeSpaceExA(folder.c_str(), &available, nullptr, nullptr))
        return -1;
    return static_cast<long long>(available.QuadPart);
}

// Every file below the folder, by its path relative to it, with its bytes.
void ReadTree(const TempFolder& root, const std::string& relative,
              std::map<std::string, std::string>& files) {
    const std::string folder = root.PathOf(relative);
    for (const std::string& name : NamesInFolder(folder, false)) {
        if (root.IsFolder(relative + name))
            ReadTree(root, relative + name + "\\", files);
        else
            files[relative + name] = root.ReadBytes(relative + name);
    }
}

class UpdateOnTestVolumes : public testing::Test {
protected:
    void SetUp() override {
        if (Drive("LB_SMALL_VOLUME").empty())
            GTEST_SKIP() << "needs the drives of tools/with-test-volumes.sh";
        SkipFreeSpaceCheck(false);
    }
    void TearDown() override { SkipFreeSpaceCheck(false); }

    std::string Console() const { return home.PathOf("Console\\"); }
    std::string Library() const { return away.PathOf("Library\\"); }
    std::string Log() const { return away.ReadBytes("Library\\UpgradeLog.txt"); }

    // Three titles of `titleBytes` each and a user file of `userBytes`, their
    // files given bytes of their own; `expected` gets where each must end up
    // in the library, with its bytes.
    void SeedEarlier(long long titleBytes, long long userBytes) {
        EarlierLibrary earlier(Console());
        earlier.Category("Sports")
            .Title("Pinball", "xyz://site/games/pinball.vng")
            .With("xyz://site/games/table.bin");
        earlier.Category("Sports").Title("Skittles", "xyz://site/games/skittles.vng");
        earlier.Category("Puzzles").Title("Tiles", "xyz://site/puzzles/tiles.vng");
        earlier.UserFile("saves\\game1.sav").UserFile("notes.txt").ObsoleteFiles();
        ASSERT_TRUE(earlier.Write());
        ASSERT_TRUE(RecordLibraryFolder(Library()));
        away.MakeSubfolder("Library\\saves");
        for (const EarlierCategory& category : earlier.Categories()) {
            for (const EarlierTitle& title : category.titles) {
                for (size_t i = 0; i < title.files.size(); ++i) {
                    const EarlierFile& file = title.files[i];
                    const std::string bytes =
                        Pattern(title.name + file.path, i == 0 ? titleBytes : 4096);
                    home.WriteBytes("Console\\Content\\Zylmedia\\" + title.movieDir + file.path,
                                    bytes);
                    expected["Library\\content\\" + category.name + "\\" + title.name +
                             "\\zylmedia\\" + file.path] = bytes;
                }
            }
        }
        const std::string user = Pattern("user", userBytes);
        home.WriteBytes("Console\\notes.txt", user);
        expected["Library\\notes.txt"] = user;
        expected["Library\\saves\\game1.sav"] = home.ReadBytes("Console\\saves\\game1.sav");
        before.clear();
        ReadTree(home, "Console\\", before);
    }

    // Leaves `room` bytes free on the small volume.
    void FillVolumeTo(long long room) {
        const long long free = FreeBytes(away.Path());
        ASSERT_GT(free, room);
        filler.WriteBytes("filler.bin", std::string(static_cast<size_t>(free - room), 'f'));
    }

    // Nothing of the earlier version changed: its files, its catalogue and
    // its console record are as they were.
    void ExpectEarlierUnchanged() {
        std::map<std::string, std::string> now;
        ReadTree(home, "Console\\", now);
        EXPECT_EQ(before, now);
        EXPECT_TRUE(registry.KeyExists(kCatalogueKey));
        std::string console;
        EXPECT_TRUE(registry.DefaultValue(kConsoleRecord, console));
        EXPECT_EQ(Console(), console);
    }

    // Every file of the earlier version is whole in one place: where it was,
    // or where the update takes it (its staging copy or its filed place).
    void ExpectNothingLost() {
        std::map<std::string, std::string> library;
        ReadTree(away, "Library\\", library);
        std::map<std::string, std::string> console;
        ReadTree(home, "Console\\", console);
        for (const auto& entry : before) {
            if (console.count(entry.first) && console[entry.first] == entry.second)
                continue;
            bool found = false;
            for (const auto& file : library)
                found = found || file.second == entry.second;
            EXPECT_TRUE(found) << "lost: " << entry.first;
        }
    }

    RegistrySandbox registry;
    TempFolder home;
    TempFolder away{Drive("LB_SMALL_VOLUME")};
    TempFolder filler{Drive("LB_SMALL_VOLUME")};
    std::map<std::string, std::string> before;    // the console folder's files
    std::map<std::string, std::string> expected;  // library files after a whole run
};

TEST_F(UpdateOnTestVolumes, ALibraryOnAnotherVolumeGetsEveryFileWhole) {
    SeedEarlier(600 * 1024, 300 * 1024);

    RunContentUpdate(nullptr, RescueUserFiles);

    for (const auto& file : expected)
        EXPECT_TRUE(file.second == away.ReadBytes(file.first)) << file.first << "\n" << Log();
    EXPECT_EQ(std::string::npos, Log().find("stops")) << Log();
    EXPECT_FALSE(home.Exists("Console"));
    EXPECT_FALSE(away.Exists("Library\\Update$journal.txt"));
    EXPECT_FALSE(registry.KeyExists(kCatalogueKey));
}

// First the check up front refuses; then, with it left out, a move fails
// part-way and stops the run; after room is made, the next run finishes it.
TEST_F(UpdateOnTestVolumes, AVolumeTooSmallChangesNothingThenLosesNothing) {
    SeedEarlier(kMegabyte, 512 * 1024);
    FillVolumeTo(2 * kMegabyte);

    RunContentUpdate(nullptr, RescueUserFiles);
    const std::string refused = Log();
    EXPECT_NE(std::string::npos, refused.find("There is not room enough")) << refused;
    EXPECT_NE(std::string::npos, refused.find("MB are free")) << refused;
    EXPECT_NE(std::string::npos, refused.find("left for a later run")) << refused;
    ExpectEarlierUnchanged();
    EXPECT_FALSE(away.Exists("Library\\content"));
    EXPECT_FALSE(away.Exists("Library\\Update$journal.txt"));

    SkipFreeSpaceCheck(true);
    RunContentUpdate(nullptr, RescueUserFiles);
    const std::string stopped = Log();
    EXPECT_NE(std::string::npos, stopped.find("The update stops here")) << stopped;
    EXPECT_EQ(std::string::npos, stopped.find("Done.")) << stopped;
    EXPECT_TRUE(away.Exists("Library\\Update$journal.txt"));
    EXPECT_TRUE(registry.KeyExists(kCatalogueKey));
    ExpectNothingLost();

    filler.WriteBytes("filler.bin", "");
    RunContentUpdate(nullptr, RescueUserFiles);
    EXPECT_NE(std::string::npos, Log().find("Done.")) << Log();
    for (const auto& file : expected)
        EXPECT_TRUE(file.second == away.ReadBytes(file.first)) << file.first << "\n" << Log();
    std::map<std::string, std::string> library;
    ReadTree(away, "Library\\", library);
    for (const auto& file : library)
        EXPECT_EQ(std::string::npos, file.first.find(".lbpart")) << file.first;
    EXPECT_FALSE(home.Exists("Console"));
    EXPECT_FALSE(away.Exists("Library\\Update$journal.txt"));
}

// A copy cut short by a kill lies beside its target under a name of its own:
// the next run never takes it for the file, and the source stays until the
// whole file is in place.
TEST_F(UpdateOnTestVolumes, ACopyCutShortIsNeverTakenForTheFile) {
    SeedEarlier(64 * 1024, 256 * 1024);
    const std::string whole = home.ReadBytes("Console\\notes.txt");
    away.WriteBytes("Library\\notes.txt.lbpart", whole.substr(0, whole.size() / 3));

    RunContentUpdate(nullptr, RescueUserFiles);

    EXPECT_EQ(whole, away.ReadBytes("Library\\notes.txt"));
    EXPECT_FALSE(away.Exists("Library\\notes.txt.lbpart"));
    EXPECT_FALSE(home.Exists("Console\\notes.txt"));
}

// A folder, a drive or a share that is not there, while the catalogue names
// titles: the run stops before anything changes, and says which folder.
TEST_F(UpdateOnTestVolumes, AnUnreachableConsoleFolderChangesNothing) {
    const std::string unreachable[] = {Drive("LB_UNREACHABLE_VOLUME") + "Console\\",
                                       home.PathOf("Unplugged\\Console\\")};
    for (const std::string& console : unreachable) {
        SCOPED_TRACE(console);
        EarlierLibrary earlier(console);
        earlier.Category("Sports").Title("Pinball", "xyz://site/games/pinball.vng").FilesMissing();
        // The records only: the folder is not there.
        for (const EarlierRegistryValue& datum : earlier.RegistryValues())
            registry.SetDefaultValue(datum.key, datum.value);
        ASSERT_TRUE(RecordLibraryFolder(Library()));

        RunContentUpdate(nullptr, RescueUserFiles);

        const std::string log = Log();
        EXPECT_EQ(0u, log.find("The earlier version's folder cannot be reached: " + console + " ("))
            << log;
        const std::string end =
            "). Nothing was changed; the earlier titles are left for a later run.\r\n";
        EXPECT_EQ(log.size() - end.size(), log.rfind(end)) << log;
        EXPECT_EQ(1u, std::count(log.begin(), log.end(), '\n')) << log;
        EXPECT_TRUE(registry.KeyExists(kCatalogueKey));
        std::string record;
        EXPECT_TRUE(registry.DefaultValue(kConsoleRecord, record));
        EXPECT_EQ(console, record);
        EXPECT_EQ(std::vector<std::string>{"UpgradeLog.txt"},
                  NamesInFolder(away.PathOf("Library\\"), false));
    }
}

// A console folder that is there but has lost its media folder is no such
// case: its titles' files were deleted earlier, and the update runs.
TEST_F(UpdateOnTestVolumes, AConsoleFolderWithoutMediaStillUpdates) {
    EarlierLibrary earlier(Console());
    earlier.Category("Sports").Title("Pinball", "xyz://site/games/pinball.vng").FilesMissing();
    ASSERT_TRUE(earlier.Write());
    home.MakeSubfolder("Console");
    ASSERT_TRUE(RecordLibraryFolder(Library()));

    RunContentUpdate(nullptr, RescueUserFiles);

    EXPECT_NE(std::string::npos, Log().find("Success - [Sports: Pinball]")) << Log();
    EXPECT_FALSE(registry.KeyExists(kCatalogueKey));
}

// An order file on a full volume: a new order that needs more room than the
// old file held is written beside it first, so the old file stays whole
// rather than cut short; once there is room, the new order takes its place.
TEST(OrderFileOnTestVolumes, AFullVolumeKeepsTheOldOrderFileWhole) {
    if (Drive("LB_SMALL_VOLUME").empty())
        GTEST_SKIP() << "needs the drives of tools/with-test-volumes.sh";
    TempFolder category{Drive("LB_SMALL_VOLUME")};
    TempFolder filler{Drive("LB_SMALL_VOLUME")};
    // More than one block of the volume's worth of names.
    const int kTitles = 200;
    for (int i = 0; i < kTitles; ++i)
        category.MakeSubfolder("A title with a rather long name " + std::to_string(1000 + i));
    const std::string oldOrder = "A title with a rather long name 1000\r\n";
    category.WriteBytes("metadata.txt", oldOrder);
    const long long free = FreeBytes(category.Path());
    ASSERT_GT(free, 0);
    filler.WriteBytes("filler.bin", std::string(static_cast<size_t>(free), 'f'));

    TPositionManager full(false);
    full.SetFolder(TString(category.Path().c_str()));
    full.LoadOrder();
    EXPECT_FALSE(full.SaveOrder());
    EXPECT_EQ(oldOrder, category.ReadBytes("metadata.txt"));
    EXPECT_FALSE(category.Exists("metadata.new"));

    filler.WriteBytes("filler.bin", "");
    TPositionManager roomy(false);
    roomy.SetFolder(TString(category.Path().c_str()));
    roomy.LoadOrder();
    const std::string order = category.ReadBytes("metadata.txt");
    EXPECT_GT(order.size(), size_t(4096));
    EXPECT_EQ(0u, order.find("A title with a rather long name 1000, "));
    EXPECT_FALSE(category.Exists("metadata.new"));
}

}  // namespace
