// UpdateLudobox of the built LbInstaller.dll, called as a host calls it: a
// small earlier-version library carried into the new layout end to end, its
// log compared byte for byte.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "core/Names.h"
#include "core/String.h"
#include "ludobox/LbInstaller.h"
#include "tests/wine/support/EarlierLibrary.h"
#include "tests/wine/support/RegistrySandbox.h"
#include "tests/wine/support/StdcallProbe.h"
#include "tests/wine/support/TempFolder.h"
#include "tests/wine/support/TextOnDisk.h"

namespace {

const char kConsoleKey[] = "Software\\Tessarine\\Vantor\\location\\Console";

std::vector<std::string> g_progress;

void LUDOBOX_STDCALL RecordProgress(const char* text) {
    g_progress.push_back(text);
}

class UpdateLudoboxTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        module = LoadLibraryA("LbInstaller.dll");
        if (module != nullptr) {
            update = reinterpret_cast<LbUpdateLudoboxFunction>(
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

    // The end of an update of SmallLibrary: its titles filed, the default
    // categories it does not list gone, the user's files rescued, the earlier
    // version retired.
    void ExpectTheSmallLibraryCarriedOver() const {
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
        EXPECT_TRUE(sandbox.DefaultValue(kConsoleKey, console));
        EXPECT_EQ(Library(), console);
    }

    static HMODULE module;
    static LbUpdateLudoboxFunction update;
    RegistrySandbox sandbox;
    TempFolder root;
};

HMODULE UpdateLudoboxTest::module = nullptr;
LbUpdateLudoboxFunction UpdateLudoboxTest::update = nullptr;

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

    ExpectTheSmallLibraryCarriedOver();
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

// Two urls of one title whose files map to the same new path: the url table is
// walked from its last entry, so the second url's file moves and the first's
// cannot be placed. The title cannot be carried over whole: it is logged as a
// failure that names that file, and it stays in the earlier library, its
// catalogue entry and its old folder with it, and the console record still
// names the earlier folder. The file it moved waits in its staging copy for
// the run that carries the title over.
TEST_F(UpdateLudoboxTest, ATitleWithAFileThatCannotBePlacedStaysInTheEarlierLibrary) {
    const std::string main = "xyz://site/games/twins.vng";
    const std::string first = "xyz://site/gamesx/b.gif";
    const std::string second = "xyz://site/games/xyz__/site/gamesx/b.gif";
    const std::string target = UrlToMediaPath(main.c_str(), first.c_str()).CStr();
    ASSERT_EQ(target, UrlToMediaPath(main.c_str(), second.c_str()).CStr());
    EarlierLibrary earlier(Console());
    earlier.Category("Sports").Title("Twins", main).NoIcon();
    EarlierTitle& twins = earlier.LastTitle();
    twins.urlTable = {first, second};
    const std::string oldFolder = "Old\\Content\\Zylmedia\\" + twins.movieDir;
    const std::string firstOld = UrlToRelativePath(main.c_str(), first.c_str()).CStr();
    const std::string secondOld = UrlToRelativePath(main.c_str(), second.c_str()).CStr();
    ASSERT_NE(firstOld, secondOld);
    earlier.Category("Puzzles").Title("Tiles", "xyz://site/puzzles/tiles.vng");
    Seed(earlier);
    root.WriteBytes(oldFolder + firstOld, "first\n");
    root.WriteBytes(oldFolder + secondOld, "second\n");

    update(nullptr);

    EXPECT_FALSE(root.Exists("New\\content\\Sports\\Twins"));
    EXPECT_EQ("second\n", root.ReadBytes("New\\staging\\Twins\\zylmedia\\" + target));
    EXPECT_EQ("first\n", root.ReadBytes(oldFolder + firstOld));
    EXPECT_TRUE(root.Exists("New\\content\\Puzzles\\Tiles\\metadata.txt"));
    const std::string log = root.ReadBytes("New\\UpgradeLog.txt");
    EXPECT_NE(std::string::npos,
              log.find(OnDisk("Failure - [Sports: Twins]\n"
                              "Left in the earlier library: " +
                              root.PathOf("Old\\content\\zylmedia\\" + twins.movieDir + firstOld) +
                              " could not be placed in the library\n")))
        << log;
    EXPECT_TRUE(
        sandbox.KeyExists("Software\\Tessarine\\LudoBox\\content\\categories\\c1\\movies\\t1"));
    EXPECT_FALSE(sandbox.KeyExists("Software\\Tessarine\\LudoBox\\content\\categories\\c2"));
    std::string recorded;
    ASSERT_TRUE(sandbox.DefaultValue(kConsoleKey, recorded));
    EXPECT_EQ(Console(), recorded);
    EXPECT_TRUE(root.Exists("New\\Update$journal.txt"));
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

// The heap of the DLL exhausted, as a host's address space runs out: the
// DLL's own imports of malloc, calloc and realloc give null from their n-th
// call on. The update must come back to the host (a run-time that throws
// inside its nothrow new ends the host here), and a run with the heap back
// must then carry the library over whole.
namespace exhausted {

long callsLeft = -1;  // negative: the heap gives what is asked
void* (*realMalloc)(size_t) = nullptr;
void* (*realCalloc)(size_t, size_t) = nullptr;
void* (*realRealloc)(void*, size_t) = nullptr;

bool Refused() {
    if (callsLeft < 0)
        return false;
    if (callsLeft == 0)
        return true;
    --callsLeft;
    return false;
}

void* __cdecl Malloc(size_t size) {
    return Refused() ? nullptr : realMalloc(size);
}
void* __cdecl Calloc(size_t count, size_t size) {
    return Refused() ? nullptr : realCalloc(count, size);
}
void* __cdecl Realloc(void* block, size_t size) {
    return Refused() ? nullptr : realRealloc(block, size);
}

// Points the module's import of msvcrt.dll!name at `replacement`; the address
// it held, or null when the module has no such import.
void* PatchImport(HMODULE module, const char* name, void* replacement) {
    BYTE* base = reinterpret_cast<BYTE*>(module);
    const IMAGE_NT_HEADERS* headers = reinterpret_cast<const IMAGE_NT_HEADERS*>(
        base + reinterpret_cast<const IMAGE_DOS_HEADER*>(base)->e_lfanew);
    const IMAGE_DATA_DIRECTORY& imports =
        headers->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    for (const IMAGE_IMPORT_DESCRIPTOR* dll =
             reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR*>(base + imports.VirtualAddress);
         dll->Name != 0; ++dll) {
        if (_stricmp(reinterpret_cast<const char*>(base + dll->Name), "msvcrt.dll") != 0)
            continue;
        const IMAGE_THUNK_DATA* names = reinterpret_cast<const IMAGE_THUNK_DATA*>(
            base + (dll->OriginalFirstThunk != 0 ? dll->OriginalFirstThunk : dll->FirstThunk));
        IMAGE_THUNK_DATA* slots = reinterpret_cast<IMAGE_THUNK_DATA*>(base + dll->FirstThunk);
        for (; names->u1.AddressOfData != 0; ++names, ++slots) {
            if (IMAGE_SNAP_BY_ORDINAL(names->u1.Ordinal))
                continue;
            const IMAGE_IMPORT_BY_NAME* import =
                reinterpret_cast<const IMAGE_IMPORT_BY_NAME*>(base + names->u1.AddressOfData);
            if (std::strcmp(reinterpret_cast<const char*>(import->Name), name) != 0)
                continue;
            DWORD protection = 0;
            VirtualProtect(&slots->u1.Function, sizeof slots->u1.Function, PAGE_READWRITE,
                           &protection);
            void* held = reinterpret_cast<void*>(slots->u1.Function);
            slots->u1.Function = reinterpret_cast<ULONG_PTR>(replacement);
            VirtualProtect(&slots->u1.Function, sizeof slots->u1.Function, protection, &protection);
            return held;
        }
    }
    return nullptr;
}

}  // namespace exhausted

class HeapExhaustedTest : public UpdateLudoboxTest, public testing::WithParamInterface<long> {
protected:
    void SetUp() override {
        UpdateLudoboxTest::SetUp();
        exhausted::realMalloc = reinterpret_cast<void* (*)(size_t)>(
            exhausted::PatchImport(module, "malloc", reinterpret_cast<void*>(exhausted::Malloc)));
        ASSERT_NE(nullptr, exhausted::realMalloc) << "the DLL takes no memory from msvcrt's malloc";
        // calloc and realloc serve the run-time's own parts, where it has them.
        exhausted::realCalloc = reinterpret_cast<void* (*)(size_t, size_t)>(
            exhausted::PatchImport(module, "calloc", reinterpret_cast<void*>(exhausted::Calloc)));
        exhausted::realRealloc = reinterpret_cast<void* (*)(void*, size_t)>(
            exhausted::PatchImport(module, "realloc", reinterpret_cast<void*>(exhausted::Realloc)));
    }
    void TearDown() override {
        exhausted::callsLeft = -1;
        exhausted::PatchImport(module, "malloc", reinterpret_cast<void*>(exhausted::realMalloc));
        if (exhausted::realCalloc != nullptr)
            exhausted::PatchImport(module, "calloc",
                                   reinterpret_cast<void*>(exhausted::realCalloc));
        if (exhausted::realRealloc != nullptr)
            exhausted::PatchImport(module, "realloc",
                                   reinterpret_cast<void*>(exhausted::realRealloc));
    }
};

TEST_P(HeapExhaustedTest, TheUpdateComesBackAndTheNextRunCarriesTheLibraryOver) {
    Seed(SmallLibrary());
    exhausted::callsLeft = GetParam();
    update(nullptr);
    exhausted::callsLeft = -1;
    // Out of memory before its log is open, the update has changed nothing.
    const std::string stopped = root.ReadBytes("New\\UpgradeLog.txt");
    EXPECT_TRUE(stopped.empty() ||
                stopped.find("The update ran out of memory: ") != std::string::npos)
        << stopped;

    update(nullptr);

    const std::string log = root.ReadBytes("New\\UpgradeLog.txt");
    EXPECT_EQ(std::string::npos, log.find("ran out of memory")) << log;
    ExpectTheSmallLibraryCarriedOver();
    EXPECT_TRUE(root.Exists("New\\content\\Puzzles\\Tiles\\metadata.txt"));
    EXPECT_FALSE(root.Exists("New\\content\\Puzzles\\Tiles #2"));
}

// From the first call on, and from calls spread over the run of the small
// library.
INSTANTIATE_TEST_SUITE_P(FromCall, HeapExhaustedTest, testing::Values(0L, 20L, 200L, 800L));
