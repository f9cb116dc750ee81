// The update deletes the earlier catalogue key by key, by the names its update
// pass read, and walks whatever it did not read: a key no reader knows, below
// a title or anywhere else, goes with the rest, and so does every key of a
// title that a resumed run did not read again.
#include <gtest/gtest.h>

#include <string>

#include "core/Allocation.h"
#include "installer/RescueUserFiles.h"
#include "ludobox/LbInstaller.h"
#include "tests/wine/support/EarlierLibrary.h"
#include "tests/wine/support/RegistrySandbox.h"
#include "tests/wine/support/TempFolder.h"
#include "updater/UpdateLudobox.h"

namespace {

const char kProductKey[] = "Software\\Tessarine\\LudoBox";
const char kCategoriesKey[] = "Software\\Tessarine\\LudoBox\\content\\categories";

// An earlier library of two categories (keys c1, c2) of two titles each
// (keys t1 to t4), the first title with a url table and a parameter, written
// into `disk`, with the new library folder recorded.
void SeedEarlier(const TempFolder& disk) {
    EarlierLibrary earlier(disk.PathOf("Console\\"));
    earlier.Category("Sports")
        .Title("Pinball", "xyz://site/games/pinball.vng")
        .With("xyz://site/games/table.bin")
        .Parameter("Width", "400")
        .Position(1)
        .Title("Skittles", "xyz://site/games/skittles.vng");
    earlier.Category("Puzzles")
        .Title("Tiles", "xyz://site/puzzles/tiles.vng")
        .Title("Blocks", "xyz://site/puzzles/blocks.vng");
    ASSERT_TRUE(earlier.Write());
    ASSERT_TRUE(RecordLibraryFolder(disk.PathOf("Library\\")));
}

// The run ended whole: every title filed, no journal, no catalogue.
void ExpectWholeRun(const RegistrySandbox& registry, const TempFolder& disk) {
    const std::string log = disk.ReadBytes("Library\\UpgradeLog.txt");
    for (const char* filed :
         {"Sports\\Pinball", "Sports\\Skittles", "Puzzles\\Tiles", "Puzzles\\Blocks"}) {
        EXPECT_TRUE(disk.Exists(std::string("Library\\content\\") + filed)) << filed << "\n" << log;
    }
    EXPECT_FALSE(disk.Exists("Library\\Update$journal.txt")) << log;
    EXPECT_FALSE(registry.KeyExists(kProductKey));
    EXPECT_TRUE(registry.KeyExists("Software\\Tessarine\\Vantor\\location\\Console"));
}

// Keys that no reader of the update pass knows, each in a library of its own.
TEST(CatalogueDeletionTest, KeysTheUpdateNeverReadGoWithTheRest) {
    const std::string title = std::string(kCategoriesKey) + "\\c1\\movies\\t1";
    const struct {
        const char* what;
        std::string key;
        const char* value;  // null: the key has no value
    } cases[] = {
        {"a title's unknown key", title + "\\extra", nullptr},
        {"a title's unknown key with a value", title + "\\notes", "kept"},
        {"a title's unknown key two deep", title + "\\extra\\deeper", "deep"},
        {"below an item read", title + "\\moviedir\\odd", "odd"},
        {"below a url table entry", title + "\\urltable\\u1\\extra\\deeper", nullptr},
        {"below a parameter", title + "\\parameters\\Width\\unit", "px"},
        {"a category's unknown key", std::string(kCategoriesKey) + "\\c2\\notes", "kept"},
        {"beside the categories", std::string(kProductKey) + "\\content\\settings\\x", "1"},
        {"beside the content", std::string(kProductKey) + "\\other", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RegistrySandbox registry;
        TempFolder disk;
        SeedEarlier(disk);
        if (c.value != nullptr)
            registry.SetDefaultValue(c.key, c.value);
        else
            registry.MakeKey(c.key);

        RunContentUpdate(nullptr, RescueUserFiles);

        ExpectWholeRun(registry, disk);
    }
}

// Paths longer than the registry's calls take at once (its key names may be
// 255 characters long): each key that cannot be reached by its path goes
// with the walk of a key above it.
TEST(CatalogueDeletionTest, KeysBelowNamesOfTheLongestLengthGoToo) {
    RegistrySandbox registry;
    TempFolder disk;
    EarlierLibrary earlier(disk.PathOf("Console\\"));
    earlier.Category("Sports")
        .CategoryKey(std::string(255, 'c'))
        .Title("Pinball", "xyz://site/games/pinball.vng")
        .TitleKey(std::string(255, 't'))
        .With("xyz://site/games/table.bin")
        .UrlKey(std::string(255, 'u'))
        .Parameter(std::string(255, 'p'), "400");
    earlier.Category("Puzzles").Title("Tiles", "xyz://site/puzzles/tiles.vng");
    ASSERT_TRUE(earlier.Write());
    ASSERT_TRUE(RecordLibraryFolder(disk.PathOf("Library\\")));

    RunContentUpdate(nullptr, RescueUserFiles);

    const std::string log = disk.ReadBytes("Library\\UpgradeLog.txt");
    EXPECT_TRUE(disk.Exists("Library\\content\\Sports\\Pinball")) << log;
    EXPECT_TRUE(disk.Exists("Library\\content\\Puzzles\\Tiles")) << log;
    EXPECT_FALSE(disk.Exists("Library\\Update$journal.txt")) << log;
    EXPECT_FALSE(registry.KeyExists(kProductKey));
}

// The first run stops inside the update pass, out of memory at its second
// title. The next run reads again only what it needs of the title already
// done: that title's other keys, and those of a key added in between, are
// walked, and the catalogue goes whole.
int g_titlesHeard = 0;

void LUDOBOX_STDCALL RefuseMemoryAtTheSecondTitle(const char*) {
    if (++g_titlesHeard == 2)
        AllocationFaults::FailAfter(0, true);
}

TEST(CatalogueDeletionTest, ARunResumedInsideTheUpdatePassDeletesEveryKey) {
    RegistrySandbox registry;
    TempFolder disk;
    SeedEarlier(disk);
    g_titlesHeard = 0;
    RunContentUpdate(RefuseMemoryAtTheSecondTitle, RescueUserFiles);
    AllocationFaults::Reset();
    const std::string firstLog = disk.ReadBytes("Library\\UpgradeLog.txt");
    ASSERT_TRUE(disk.Exists("Library\\Update$journal.txt")) << firstLog;
    ASSERT_TRUE(registry.KeyExists(kCategoriesKey)) << firstLog;
    ASSERT_NE(std::string::npos, firstLog.find("Success - ")) << firstLog;
    // The walk goes from the last key: c2's titles come first.
    registry.SetDefaultValue(std::string(kCategoriesKey) + "\\c2\\movies\\t4\\extra\\x", "new");

    RunContentUpdate(nullptr, RescueUserFiles);

    ExpectWholeRun(registry, disk);
    const std::string log = disk.ReadBytes("Library\\UpgradeLog.txt");
    EXPECT_NE(std::string::npos, log.find("Finishing an update that was interrupted.")) << log;
}

}  // namespace
