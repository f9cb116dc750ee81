// What the update retires is exactly what it carried over: a title that
// cannot be carried over keeps its keys, its files and its category, the
// console record keeps naming the earlier folder while anything of the
// catalogue is left, and a later run carries the rest over, each title once,
// and ends as one uninterrupted run would have.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "core/Allocation.h"
#include "installer/RescueUserFiles.h"
#include "tests/wine/support/EarlierLibrary.h"
#include "tests/wine/support/EndState.h"
#include "tests/wine/support/RegistrySandbox.h"
#include "tests/wine/support/TempFolder.h"
#include "updater/TitlesLeft.h"
#include "updater/UpdateLudobox.h"

namespace {

const char kConsoleKey[] = "Software\\Tessarine\\Vantor\\location\\Console";
const char kProductKey[] = "Software\\Tessarine\\LudoBox";
const char kCategoriesKey[] = "Software\\Tessarine\\LudoBox\\content\\categories";
const char kJournal[] = "Library\\Update$journal.txt";
const char kLog[] = "Library\\UpgradeLog.txt";

std::string TitleKey(const std::string& category, const std::string& title) {
    return std::string(kCategoriesKey) + "\\" + category + "\\movies\\" + title;
}

// One earlier library in its own registry and folder: "Console\" the earlier
// folder, "Library\" the new one.
class Scene {
public:
    Scene() : earlier(disk.PathOf("Console\\")) {}

    void Seed() const {
        ASSERT_TRUE(earlier.Write());
        ASSERT_TRUE(RecordLibraryFolder(disk.PathOf("Library\\")));
    }
    void Run(LbProgressCallback callback = nullptr) {
        RunContentUpdate(callback, RescueUserFiles, &left);
    }
    std::string Log() const { return disk.ReadBytes(kLog); }
    std::string ConsoleRecord() const {
        std::string recorded;
        registry.DefaultValue(kConsoleKey, recorded);
        return recorded;
    }
    bool Filed(const std::string& relative) const {
        return disk.Exists("Library\\content\\" + relative + "\\metadata.txt");
    }
    EndState End() const { return ReadEndState(disk.Path(), kLog); }

    RegistrySandbox registry;
    TempFolder disk;
    EarlierLibrary earlier;
    TTitlesLeft left;
};

// A fresh library whose titles all succeed: the end a run of the library
// without the cause leaves. Make it after reading every other end state: its
// registry sandbox stands in for the one before it while it lives.
template <typename Describe>
EndState UninterruptedEnd(Describe describe) {
    Scene scene;
    describe(scene.earlier);
    scene.Seed();
    scene.Run();
    EXPECT_TRUE(scene.left.Empty()) << scene.Log();
    return scene.End();
}

// Sports: Pinball and Bumper; Puzzles: Tiles and Deep Puzzle, whose old
// folder is "D\" and whose level file lies at `deepFile` below it.
void DescribeLibrary(EarlierLibrary& earlier, const std::string& deepFile) {
    earlier.Category("Sports")
        .Title("Pinball", "xyz://site/games/pinball.vng")
        .With("xyz://site/games/pinball/table.bin")
        .Position(2)
        .Title("Bumper", "xyz://site/games/bumper.vng")
        .Position(1);
    earlier.Category("Puzzles")
        .Title("Tiles", "xyz://site/puzzles/tiles.vng")
        .Position(1)
        .Title("Deep Puzzle", "xyz://site/puzzles/deep.vng")
        .MovieDir("D\\")
        .With("xyz://site/puzzles/" + deepFile)
        .Position(1);
    earlier.UserFile("mine.txt");
}

// A path below Deep Puzzle's old folder that fits there, and not below its
// folder in the library's staging folder, whose path is 10 characters longer.
std::string DeepFile(const TempFolder& disk) {
    const std::string oldFolder = disk.PathOf("Console\\Content\\Zylmedia\\D\\");
    const std::string folder = "d" + std::string(40, 'e') + "\\";
    std::string path = folder + folder + folder;
    path += std::string(254 - oldFolder.size() - path.size() - 4, 'p') + ".bin";
    return path;
}

std::string UrlPath(std::string path) {
    for (char& c : path) {
        if (c == '\\')
            c = '/';
    }
    return path;
}

// Two titles that cannot be built: Bumper's staging folder is blocked by a
// file another program holds, and a file of Deep does not fit below the
// library folder. The others are carried over and retired; those two stay
// whole in the earlier library, and the console record with them. Once the
// causes are gone, the next run carries them over, and only then does the
// record move; the end is one uninterrupted run's.
TEST(TitleByTitleTest, TitlesThatCannotBeBuiltStayWholeUntilARunCarriesThemOver) {
    Scene scene;
    const std::string deepFile = DeepFile(scene.disk);
    DescribeLibrary(scene.earlier, UrlPath(deepFile));
    scene.Seed();
    const std::string deepOld = "Console\\Content\\Zylmedia\\D\\" + deepFile;
    ASSERT_TRUE(scene.disk.Exists(deepOld));
    scene.disk.WriteBytes("Library\\staging\\Bumper", "another program's file");
    HANDLE held = CreateFileA(scene.disk.PathOf("Library\\staging\\Bumper").c_str(), GENERIC_READ,
                              0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, held);

    scene.Run();
    CloseHandle(held);

    const std::string log = scene.Log();
    EXPECT_NE(std::string::npos, log.find("Success - [Sports: Pinball]")) << log;
    EXPECT_NE(std::string::npos, log.find("Success - [Puzzles: Tiles]")) << log;
    EXPECT_NE(std::string::npos, log.find("Failure - [Sports: Bumper]")) << log;
    EXPECT_NE(std::string::npos, log.find("Failure - [Puzzles: Deep Puzzle]")) << log;
    EXPECT_NE(std::string::npos, log.find(deepFile + " could not be placed in the library")) << log;
    EXPECT_TRUE(scene.Filed("Sports\\Pinball"));
    EXPECT_TRUE(scene.Filed("Puzzles\\Tiles"));
    EXPECT_FALSE(scene.disk.Exists("Library\\content\\Sports\\Bumper"));
    EXPECT_FALSE(scene.disk.Exists("Library\\content\\Puzzles\\Deep Puzzle"));
    // Retired: the titles carried over. Kept: the others, their categories,
    // their files, and the record.
    EXPECT_FALSE(scene.registry.KeyExists(TitleKey("c1", "t1")));
    EXPECT_TRUE(scene.registry.KeyExists(TitleKey("c1", "t2")));
    EXPECT_FALSE(scene.registry.KeyExists(TitleKey("c2", "t3")));
    EXPECT_TRUE(scene.registry.KeyExists(TitleKey("c2", "t4") + "\\urltable\\u1\\from"));
    EXPECT_TRUE(scene.disk.Exists("Console\\Content\\Zylmedia\\Bumper\\bumper.vng"));
    EXPECT_TRUE(scene.disk.Exists(deepOld));
    EXPECT_FALSE(scene.disk.Exists("Console\\Content\\Zylmedia\\Pinball"));
    EXPECT_EQ(scene.disk.PathOf("Console\\"), scene.ConsoleRecord());
    EXPECT_TRUE(scene.disk.Exists(kJournal));
    // The user's own file is rescued all the same.
    EXPECT_TRUE(scene.disk.Exists("Library\\mine.txt"));
    // What stays, and why.
    ASSERT_EQ(2, scene.left.Count()) << log;
    for (int i = 0; i < scene.left.Count(); ++i) {
        const TTitleLeft& title = *scene.left.At(i);
        EXPECT_EQ(TLeftReason::Failed, title.reason) << title.titleName.CStr();
        EXPECT_GT(title.path.Length(), 0) << title.titleName.CStr();
    }

    // A second run, with the held file gone, changes nothing of Deep.
    scene.disk.WriteBytes("Library\\staging\\Bumper", "");
    DeleteFileA(scene.disk.PathOf("Library\\staging\\Bumper").c_str());
    scene.Run();
    EXPECT_TRUE(scene.Filed("Sports\\Bumper")) << scene.Log();
    EXPECT_FALSE(scene.registry.KeyExists(TitleKey("c1", "t2")));
    EXPECT_TRUE(scene.registry.KeyExists(TitleKey("c2", "t4")));
    EXPECT_EQ(scene.disk.PathOf("Console\\"), scene.ConsoleRecord());
    ASSERT_EQ(1, scene.left.Count());
    EXPECT_STREQ("Deep Puzzle", scene.left.At(0)->titleName.CStr());

    // Deep's file moved where the library has room for it, with the bytes a
    // library described so from the start holds.
    const std::string shortFile = "deep\\level.bin";
    EarlierLibrary fixed(scene.disk.PathOf("Console\\"));
    DescribeLibrary(fixed, UrlPath(shortFile));
    for (const EarlierFile& file : fixed.Categories()[1].titles[1].files) {
        if (file.path == shortFile)
            scene.disk.WriteBytes("Console\\Content\\Zylmedia\\D\\" + shortFile, file.bytes);
    }
    ASSERT_TRUE(scene.disk.Exists("Console\\Content\\Zylmedia\\D\\" + shortFile));
    DeleteFileA(scene.disk.PathOf(deepOld).c_str());
    scene.registry.SetDefaultValue(TitleKey("c2", "t4") + "\\urltable\\u1\\from",
                                   "xyz://site/puzzles/" + UrlPath(shortFile));
    scene.Run();

    EXPECT_TRUE(scene.Filed("Puzzles\\Deep Puzzle")) << scene.Log();
    EXPECT_TRUE(scene.left.Empty());
    EXPECT_FALSE(scene.registry.KeyExists(kProductKey));
    EXPECT_EQ(scene.disk.PathOf("Library\\"), scene.ConsoleRecord());
    EXPECT_FALSE(scene.disk.Exists(kJournal));
    EXPECT_FALSE(scene.disk.Exists("Console"));
    EXPECT_FALSE(scene.disk.Exists("Library\\content\\Sports\\Pinball #2"));
    // The end one run leaves over the library with the fixed file.
    const EndState actual = scene.End();
    const EndState expected = UninterruptedEnd(
        [&](EarlierLibrary& earlier) { DescribeLibrary(earlier, UrlPath(shortFile)); });
    EXPECT_EQ("", EndStateDifferences(expected, actual, 40, "one run", "three runs"));
}

// A subkey below the title key whose name the ANSI registry calls cannot
// spell: no walk can delete it, and the registry then keeps the title key.
const wchar_t kUnspellable[] = L"\x4e00\x4e8c";

bool ChangeUnspellableKey(const std::string& titleKey, bool make) {
    HKEY title = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, titleKey.c_str(), 0, KEY_ALL_ACCESS, &title) !=
        ERROR_SUCCESS)
        return false;
    HKEY made = nullptr;
    const LONG status = make ? RegCreateKeyExW(title, kUnspellable, 0, nullptr, 0, KEY_ALL_ACCESS,
                                               nullptr, &made, nullptr)
                             : RegDeleteKeyW(title, kUnspellable);
    if (made != nullptr)
        RegCloseKey(made);
    RegCloseKey(title);
    return status == ERROR_SUCCESS;
}

// A title key the registry keeps: the title is filed once, its entry stays
// and so does the console record, and no later run files it again. Once the
// entry is gone, the record moves.
TEST(TitleByTitleTest, ATitleKeyTheRegistryKeepsIsFiledOnceAndKeepsTheRecord) {
    Scene scene;
    scene.earlier.Category("Sports")
        .Title("Pinball", "xyz://site/games/pinball.vng")
        .Title("Bumper", "xyz://site/games/bumper.vng");
    scene.Seed();
    ASSERT_TRUE(ChangeUnspellableKey(TitleKey("c1", "t1"), true));

    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        scene.Run();
        const std::string log = scene.Log();
        EXPECT_TRUE(scene.Filed("Sports\\Pinball")) << log;
        EXPECT_TRUE(scene.Filed("Sports\\Bumper")) << log;
        EXPECT_FALSE(scene.disk.Exists("Library\\content\\Sports\\Pinball #2")) << log;
        EXPECT_TRUE(scene.registry.KeyExists(TitleKey("c1", "t1")));
        EXPECT_FALSE(scene.registry.KeyExists(TitleKey("c1", "t2")));
        EXPECT_EQ(scene.disk.PathOf("Console\\"), scene.ConsoleRecord());
        ASSERT_EQ(1, scene.left.Count()) << log;
        EXPECT_EQ(TLeftReason::EntryKept, scene.left.At(0)->reason);
        EXPECT_STREQ("Pinball", scene.left.At(0)->titleName.CStr());
    }
    // The user takes the key away.
    ASSERT_TRUE(ChangeUnspellableKey(TitleKey("c1", "t1"), false));

    scene.Run();
    SCOPED_TRACE(scene.Log());

    EXPECT_TRUE(scene.left.Empty());
    EXPECT_FALSE(scene.registry.KeyExists(kProductKey));
    EXPECT_EQ(scene.disk.PathOf("Library\\"), scene.ConsoleRecord());
    EXPECT_FALSE(scene.disk.Exists("Library\\content\\Sports\\Pinball #2"));
    EXPECT_FALSE(scene.disk.Exists(kJournal));
}

// Titles added to the catalogue while the update runs: the earlier player
// saves one after a stopped run, and one while the walk goes. The walk met a
// title added ahead of it, which shifted its place among the keys and made
// it pass another over; it did not meet one added behind it. None of those
// is retired unless carried over, and the next run carries each over once.
Scene* g_scene = nullptr;
int g_titlesHeard = 0;

void AddTitle(const std::string& categoryKey, const std::string& titleKey,
              const std::string& name) {
    EarlierLibrary added(g_scene->disk.PathOf("Console\\"));
    added.Category(categoryKey == "c1" ? "Sports" : "Puzzles")
        .CategoryKey(categoryKey)
        .Title(name, "xyz://site/added/" + name + ".vng")
        .TitleKey(titleKey)
        .With("xyz://site/added/" + name + "/part.bin");
    ASSERT_TRUE(added.Write());
}

// The walk goes from the last key: Puzzles (c2) first, then Sports from
// "Three" (t3) down.
void LUDOBOX_STDCALL AddTitlesAtTheFirstSportsTitle(const char* text) {
    if (std::string(text) == "Sports: Three") {
        AddTitle("c1", "t0", "Early");    // before every key: the walk shifts
        AddTitle("c1", "t25", "Behind");  // between keys walked and to walk
    }
}

void LUDOBOX_STDCALL RefuseMemoryAtTheSecondTitle(const char*) {
    if (++g_titlesHeard == 2)
        AllocationFaults::FailAfter(0, true);
}

TEST(TitleByTitleTest, TitlesAddedWhileTheUpdateRunsAreEachCarriedOverOnce) {
    Scene scene;
    g_scene = &scene;
    scene.earlier.Category("Sports")
        .Title("One", "xyz://site/games/one.vng")
        .Title("Two", "xyz://site/games/two.vng")
        .Title("Three", "xyz://site/games/three.vng");
    scene.earlier.Category("Puzzles").Title("Four", "xyz://site/puzzles/four.vng");
    scene.Seed();

    // Stopped out of memory at the second title, then a title saved.
    g_titlesHeard = 0;
    scene.Run(RefuseMemoryAtTheSecondTitle);
    AllocationFaults::Reset();
    ASSERT_TRUE(scene.disk.Exists(kJournal)) << scene.Log();
    // A stopped run leaves every title in the earlier catalogue, none failed;
    // out of memory, the list may be short of some, and says so.
    EXPECT_FALSE(scene.left.Empty()) << scene.Log();
    EXPECT_TRUE(scene.left.Count() == 4 || !scene.left.IsComplete()) << scene.Log();
    for (int i = 0; i < scene.left.Count(); ++i)
        EXPECT_EQ(TLeftReason::NotReached, scene.left.At(i)->reason);
    AddTitle("c2", "t9", "Saved");

    // Titles added while the walk goes.
    g_titlesHeard = 0;
    scene.Run(AddTitlesAtTheFirstSportsTitle);
    const std::string log = scene.Log();
    EXPECT_TRUE(scene.Filed("Puzzles\\Saved")) << log;
    EXPECT_TRUE(scene.Filed("Sports\\Early")) << log;
    // Passed over, or not met: still in the earlier catalogue, with its files.
    for (const char* key : {"t2", "t25"})
        EXPECT_TRUE(scene.registry.KeyExists(TitleKey("c1", key))) << key << "\n" << log;
    EXPECT_TRUE(scene.disk.Exists("Console\\Content\\Zylmedia\\Behind\\Behind.vng")) << log;
    EXPECT_EQ(scene.disk.PathOf("Console\\"), scene.ConsoleRecord());
    EXPECT_EQ(2, scene.left.Count()) << log;
    for (int i = 0; i < scene.left.Count(); ++i)
        EXPECT_EQ(TLeftReason::NotReached, scene.left.At(i)->reason);

    scene.Run();

    for (const char* filed : {"Sports\\One", "Sports\\Two", "Sports\\Three", "Sports\\Early",
                              "Sports\\Behind", "Puzzles\\Four", "Puzzles\\Saved"})
        EXPECT_TRUE(scene.Filed(filed)) << filed << "\n" << scene.Log();
    for (const char* folder : {"Sports", "Puzzles"}) {
        WIN32_FIND_DATAA found;
        const std::string pattern =
            scene.disk.PathOf(std::string("Library\\content\\") + folder + "\\*#*");
        HANDLE search = FindFirstFileA(pattern.c_str(), &found);
        EXPECT_EQ(INVALID_HANDLE_VALUE, search) << "a title filed twice: " << found.cFileName;
        if (search != INVALID_HANDLE_VALUE)
            FindClose(search);
    }
    EXPECT_TRUE(scene.left.Empty());
    EXPECT_FALSE(scene.registry.KeyExists(kProductKey));
    EXPECT_FALSE(scene.disk.Exists(kJournal));
    g_scene = nullptr;
}

}  // namespace

namespace {

// The earlier player saves a title again, under the keys of one that an
// earlier round carried over and retired, and with its name: it is another
// title, carried over with its own files beside the first, never taken for
// the one filed.
TEST(TitleByTitleTest, ATitleSavedAgainUnderRetiredKeysIsCarriedOverToo) {
    Scene scene;
    g_scene = &scene;
    scene.earlier.Category("Sports")
        .Title("Pinball", "xyz://site/games/pinball.vng")
        .Title("Bumper", "xyz://site/games/bumper.vng");
    scene.Seed();
    // Bumper cannot be built: the round ends with it left.
    scene.disk.WriteBytes("Library\\staging\\Bumper", "another program's file");
    HANDLE held = CreateFileA(scene.disk.PathOf("Library\\staging\\Bumper").c_str(), GENERIC_READ,
                              0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, held);
    scene.Run();
    CloseHandle(held);
    DeleteFileA(scene.disk.PathOf("Library\\staging\\Bumper").c_str());
    ASSERT_TRUE(scene.Filed("Sports\\Pinball")) << scene.Log();
    ASSERT_FALSE(scene.registry.KeyExists(TitleKey("c1", "t1")));
    ASSERT_TRUE(scene.disk.Exists(kJournal));

    // Saved again: keys t1, the name Pinball, a movie of its own.
    AddTitle("c1", "t1", "Pinball");
    const std::string movie =
        scene.disk.ReadBytes("Console\\Content\\Zylmedia\\Pinball\\Pinball.vng");
    ASSERT_FALSE(movie.empty());

    scene.Run();

    const std::string log = scene.Log();
    EXPECT_TRUE(scene.Filed("Sports\\Bumper")) << log;
    EXPECT_TRUE(scene.Filed("Sports\\Pinball #2")) << log;
    EXPECT_EQ(movie,
              scene.disk.ReadBytes("Library\\content\\Sports\\Pinball #2\\zylmedia\\Pinball.vng"))
        << log;
    EXPECT_TRUE(scene.left.Empty()) << log;
    EXPECT_FALSE(scene.registry.KeyExists(kProductKey));
    EXPECT_FALSE(scene.disk.Exists(kJournal));
    g_scene = nullptr;
}

}  // namespace
