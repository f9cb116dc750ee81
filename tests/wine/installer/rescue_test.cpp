// The rescue of user files: retiring the earlier version's registry key,
// console record and obsolete files, and moving the user's files into the new
// library folder, each step in the log.
#include <windows.h>

#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <string>

#include "core/FolderIdentity.h"
#include "core/ProductRecords.h"
#include "core/Retirement.h"
#include "core/String.h"
#include "installer/ListRemainingFiles.h"
#include "installer/MoveUserFiles.h"
#include "installer/RescueUserFiles.h"
#include "tests/wine/support/RegistrySandbox.h"
#include "tests/wine/support/TempFolder.h"
#include "tests/wine/support/TextOnDisk.h"
#include "tests/wine/support/UnixLinks.h"
#include "updater/CatalogueKeys.h"
#include "updater/RunStop.h"
#include "updater/TitlesLeft.h"
#include "updater/UpdateContext.h"
#include "updater/UpdateJournal.h"

namespace {

const char kConsoleKey[] = "Software\\Tessarine\\Vantor\\location\\Console";
const char kContentRecordKey[] = "Software\\Tessarine\\Vantor\\location\\ludoboxcontent";
const char kProductKey[] = "Software\\Tessarine\\LudoBox";
const char kCategoriesKey[] = "Software\\Tessarine\\LudoBox\\content\\categories\\c1";

class RescueTest : public testing::Test {
protected:
    void SetUp() override {
        sandbox.SetDefaultValue(kCategoriesKey, "Sports");
        sandbox.SetDefaultValue(kConsoleKey, "C:\\Earlier\\");
        sandbox.MakeKey(kContentRecordKey);
        root.MakeSubfolder("Old\\Lib");
        root.MakeSubfolder("New\\Lib");
    }

    std::string Console() const { return root.PathOf("Old\\Lib\\"); }
    std::string Library() const { return root.PathOf("New\\Lib\\"); }

    // The run's folders as the update settles them: the library folder as its
    // record reads (resolved), the console folder as given.
    static TUpdateContext ContextOf(const std::string& console, const std::string& library) {
        TUpdateContext context;
        if (!ResolveFolderPath(library.c_str(), context.libraryFolder))
            context.libraryFolder = library.c_str();
        SettleConsoleFolder(context, console.c_str());
        return context;
    }

    // Runs the rescue into a fresh log and returns the log as on disk.
    std::string Rescue(const std::string& console, const std::string& library) {
        const std::string logPath = root.PathOf("UpgradeLog.txt");
        std::FILE* log = std::fopen(logPath.c_str(), "w");
        if (log == nullptr) {
            ADD_FAILURE() << "cannot open the log";
            return std::string();
        }
        left.Clear();
        retired =
            RescueUserFiles(log, ContextOf(console, library), journal, TCatalogueKeys(), left);
        EXPECT_FALSE(journal.RunStop().Stopped()) << journal.RunStop().Line();
        std::fclose(log);
        return root.ReadBytes("UpgradeLog.txt");
    }

    RegistrySandbox sandbox;
    TempFolder root;
    TUpdateJournal journal;  // never started: it keeps its records in memory
    TTitlesLeft left;
    bool retired = false;
};

TEST_F(RescueTest, OverlayInstallDeletesObsoleteFilesAndMovesNothing) {
    root.WriteBytes("Old\\Lib\\INSTALL.LOG", "log");
    root.SetReadOnly("Old\\Lib\\INSTALL.LOG", true);
    root.WriteBytes("Old\\Lib\\Prefwright.dll", "dll");
    root.WriteBytes("Old\\Lib\\Support\\Zylmedia\\Splash.qmc", "splash");
    root.WriteBytes("Old\\Lib\\Support\\Zylmedia\\Keep.txt", "keep");
    root.WriteBytes("Old\\Lib\\Download\\part.bin", "part");
    root.WriteBytes("Old\\Lib\\notes.txt", "notes");
    std::string library = Console();
    for (char& c : library)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));

    EXPECT_EQ(OnDisk("\nOverlay Install: No Need To Rescue User Files\n"),
              Rescue(Console(), library));

    EXPECT_FALSE(root.Exists("Old\\Lib\\INSTALL.LOG"));
    EXPECT_FALSE(root.Exists("Old\\Lib\\Prefwright.dll"));
    EXPECT_FALSE(root.Exists("Old\\Lib\\Support\\Zylmedia\\Splash.qmc"));
    EXPECT_FALSE(root.Exists("Old\\Lib\\Download"));
    EXPECT_EQ("keep", root.ReadBytes("Old\\Lib\\Support\\Zylmedia\\Keep.txt"));
    EXPECT_EQ("notes", root.ReadBytes("Old\\Lib\\notes.txt"));
    EXPECT_FALSE(sandbox.KeyExists(kProductKey));
    std::string recorded;
    ASSERT_TRUE(sandbox.DefaultValue(kConsoleKey, recorded));
    EXPECT_TRUE(IsSamePathText(library.c_str(), recorded.c_str())) << recorded;
    EXPECT_FALSE(sandbox.KeyExists(kContentRecordKey));
}

TEST_F(RescueTest, MovesUserFilesFoldersFirstAndRemovesTheConsoleFolder) {
    root.WriteBytes("Old\\Lib\\saves\\game1.sav", "game");
    root.WriteBytes("Old\\Lib\\notes.txt", "notes");
    root.MakeSubfolder("New\\Lib\\saves");

    EXPECT_EQ(OnDisk("Rescuing User Files (if any):\n"
                     "rescued: " +
                     Library() +
                     "saves\\game1.sav\n"
                     "rescued: " +
                     Library() +
                     "notes.txt\n"
                     "Done.\n"),
              Rescue(Console(), Library()));

    EXPECT_EQ("game", root.ReadBytes("New\\Lib\\saves\\game1.sav"));
    EXPECT_EQ("notes", root.ReadBytes("New\\Lib\\notes.txt"));
    EXPECT_FALSE(root.Exists("Old\\Lib"));
    std::string recorded;
    ASSERT_TRUE(sandbox.DefaultValue(kConsoleKey, recorded));
    EXPECT_EQ(Library(), recorded);
}

TEST_F(RescueTest, AFileWithoutItsFolderInTheLibraryStaysAndIsListed) {
    root.WriteBytes("Old\\Lib\\saves\\game1.sav", "game");
    root.WriteBytes("Old\\Lib\\notes.txt", "notes");

    EXPECT_EQ(
        OnDisk("Rescuing User Files (if any):\n"
               "rescued: " +
               Library() +
               "notes.txt\n"
               "Done.\n"
               "\n" +
               Console() + " couldn't be deleted because of:\n" + Console() + "saves\\game1.sav\n"),
        Rescue(Console(), Library()));

    EXPECT_EQ("game", root.ReadBytes("Old\\Lib\\saves\\game1.sav"));
    EXPECT_FALSE(root.Exists("New\\Lib\\saves"));
}

TEST_F(RescueTest, TheLibrarysCopyOfAFileWinsEvenOverAReadOnlyOne) {
    root.WriteBytes("Old\\Lib\\readme.txt", "old readme");
    root.SetReadOnly("Old\\Lib\\readme.txt", true);
    root.WriteBytes("New\\Lib\\readme.txt", "new readme");

    EXPECT_EQ(OnDisk("Rescuing User Files (if any):\nDone.\n"), Rescue(Console(), Library()));

    EXPECT_EQ("new readme", root.ReadBytes("New\\Lib\\readme.txt"));
    EXPECT_FALSE(root.Exists("Old\\Lib"));
}

// A folder of the library is no copy of a user's file of the same name.
TEST_F(RescueTest, AFileWhosePlaceIsAFolderInTheLibraryStays) {
    root.WriteBytes("Old\\Lib\\content", "my content notes");
    root.MakeSubfolder("New\\Lib\\content");

    EXPECT_EQ(OnDisk("Rescuing User Files (if any):\nDone.\n"
                     "\n" +
                     Console() + " couldn't be deleted because of:\n" + Console() + "content\n"),
              Rescue(Console(), Library()));

    EXPECT_EQ("my content notes", root.ReadBytes("Old\\Lib\\content"));
}

TEST_F(RescueTest, ObsoleteFilesGoEvenReadOnlyButAReadOnlyFileStopsAFolderEntry) {
    root.WriteBytes("Old\\Lib\\ContentSummary.txt", "summary");
    root.SetReadOnly("Old\\Lib\\ContentSummary.txt", true);
    root.WriteBytes("Old\\Lib\\Download\\locked.bin", "locked");
    root.SetReadOnly("Old\\Lib\\Download\\locked.bin", true);

    const std::string log = Rescue(Console(), Library());

    EXPECT_EQ(0u, log.find(OnDisk("Failed to delete: " + Console() +
                                  "Download\\\n"
                                  "Rescuing User Files (if any):\n")))
        << log;
    EXPECT_FALSE(root.Exists("Old\\Lib\\ContentSummary.txt"));
    EXPECT_TRUE(root.Exists("Old\\Lib\\Download\\locked.bin"));
}

TEST_F(RescueTest, RetiresTheRegistryAlsoWithNothingOnDisk) {
    sandbox.SetDefaultValue(kConsoleKey, Console());
    Rescue(Console(), Library());

    EXPECT_FALSE(sandbox.KeyExists(kProductKey));
    EXPECT_TRUE(sandbox.KeyExists("Software\\Tessarine"));
    std::string recorded;
    ASSERT_TRUE(sandbox.DefaultValue(kConsoleKey, recorded));
    EXPECT_EQ(Library(), recorded);
}

// A console folder that is no full path would send every deletion and move to
// the process's current folder: only the registry steps run.
TEST_F(RescueTest, AConsoleFolderThatIsNoFullPathTouchesNoFile) {
    for (const char* console : {"", "Old\\Lib\\", "Lib"}) {
        SCOPED_TRACE(console);
        EXPECT_EQ("", Rescue(console, Library()));
        EXPECT_FALSE(sandbox.KeyExists(kProductKey));
    }
}

// One folder spelled two ways is one folder: an overlay install, whatever the
// two records look like. Before, the rescue "moved" such a folder onto itself
// and deleted every file as the library's own copy of itself.
TEST_F(RescueTest, EverySpellingOfTheConsoleFolderIsAnOverlayInstall) {
    root.WriteBytes("Old\\Lib\\notes.txt", "notes");
    root.WriteBytes("Old\\Lib\\saves\\game1.sav", "game");
    root.WriteBytes("Old\\Lib\\SaveApp.exe", "program");
    char shortForm[MAX_PATH] = {};
    ASSERT_NE(0u, GetShortPathNameA(Console().c_str(), shortForm, MAX_PATH));
    const std::string spellings[] = {shortForm, Console() + ".\\", Console() + "\\",
                                     root.PathOf("Old\\x\\..\\Lib\\")};
    for (const std::string& spelling : spellings) {
        SCOPED_TRACE(spelling);
        for (const bool spelledConsole : {true, false}) {
            const std::string console = spelledConsole ? spelling : Console();
            const std::string library = spelledConsole ? Console() : spelling;
            EXPECT_EQ(OnDisk("\nOverlay Install: No Need To Rescue User Files\n"),
                      Rescue(console, library));
            EXPECT_EQ("notes", root.ReadBytes("Old\\Lib\\notes.txt"));
            EXPECT_EQ("game", root.ReadBytes("Old\\Lib\\saves\\game1.sav"));
            EXPECT_EQ("program", root.ReadBytes("Old\\Lib\\SaveApp.exe"));
        }
    }
}

// The last guard, on its own: a file that is its own target by identity is
// already where it belongs, and is never deleted as the library's copy.
TEST_F(RescueTest, AFileThatIsItsOwnTargetIsNeverDeleted) {
    root.WriteBytes("Old\\Lib\\notes.txt", "notes");
    root.WriteBytes("Old\\Lib\\saves\\game1.sav", "game");
    char shortForm[MAX_PATH] = {};
    ASSERT_NE(0u, GetShortPathNameA(Console().c_str(), shortForm, MAX_PATH));
    const std::string logPath = root.PathOf("UpgradeLog.txt");
    std::FILE* log = std::fopen(logPath.c_str(), "w");
    ASSERT_NE(nullptr, log);

    MoveUserFiles(log, root.PathOf("Old\\").c_str(), "Lib\\", shortForm, "");
    std::fclose(log);

    EXPECT_EQ("notes", root.ReadBytes("Old\\Lib\\notes.txt"));
    EXPECT_EQ("game", root.ReadBytes("Old\\Lib\\saves\\game1.sav"));
    EXPECT_EQ("", root.ReadBytes("UpgradeLog.txt"));
}

// The console folder and the library folder are one folder reached two ways
// that no spelling rule joins: the rescue is an overlay install, and no file
// is deleted for being its own copy in the library.
TEST_F(RescueTest, AFolderReachedThroughALinkOrADriveIsNeverEmptiedIntoItself) {
    root.WriteBytes("Old\\Lib\\notes.txt", "notes");
    root.WriteBytes("Old\\Lib\\saves\\game1.sav", "game");
    DirectoryLink link(root.PathOf("Alias"), Console());
    DriveLetter drive(Console());
    ASSERT_TRUE(link.Made());
    ASSERT_TRUE(drive.Made());
    const std::string aliases[] = {root.PathOf("Alias\\"), drive.Root()};
    for (const std::string& alias : aliases) {
        SCOPED_TRACE(alias);
        const std::string logPath = root.PathOf("UpgradeLog.txt");
        std::FILE* log = std::fopen(logPath.c_str(), "w");
        ASSERT_NE(nullptr, log);
        // Each file's place in the library is the file itself.
        MoveUserFiles(log, root.PathOf("Old\\").c_str(), "Lib\\", alias.c_str(), "");
        std::fclose(log);
        EXPECT_EQ("", root.ReadBytes("UpgradeLog.txt"));
        EXPECT_EQ("notes", root.ReadBytes("Old\\Lib\\notes.txt"));
        EXPECT_EQ("game", root.ReadBytes("Old\\Lib\\saves\\game1.sav"));

        for (const bool aliasIsConsole : {true, false}) {
            const std::string console = aliasIsConsole ? alias : Console();
            const std::string library = aliasIsConsole ? Console() : alias;
            EXPECT_EQ(OnDisk("\nOverlay Install: No Need To Rescue User Files\n"),
                      Rescue(console, library));
            EXPECT_EQ("notes", root.ReadBytes("Old\\Lib\\notes.txt"));
            EXPECT_EQ("game", root.ReadBytes("Old\\Lib\\saves\\game1.sav"));
        }
    }
}

// A junction or directory link in the console folder points at a folder that
// is not the earlier version's: the rescue takes it away as a link (or, where
// that fails, leaves it and says so), and never moves or deletes what the
// folder it points at holds. "Download" is an obsolete entry; "Links\Docs"
// is part of the user's tree.
TEST_F(RescueTest, ALinkInTheConsoleFolderIsNeverFollowed) {
    const char* const links[] = {"Download", "Links\\Docs"};
    for (const char* name : links) {
        SCOPED_TRACE(name);
        root.WriteBytes("Elsewhere\\a.txt", "aaaa");
        root.WriteBytes("Elsewhere\\sub\\b.txt", "bbbb");
        root.WriteBytes("Old\\Lib\\notes.txt", "notes");
        root.MakeSubfolder("Old\\Lib\\Links");
        const std::string linkPath = Console() + name;
        std::string log;
        {
            DirectoryLink link(linkPath, root.PathOf("Elsewhere"));
            ASSERT_TRUE(link.Made());
            log = Rescue(Console(), Library());
            if (root.Exists(std::string("Old\\Lib\\") + name)) {
                // The link stayed: its folder is named as what kept the
                // console folder, never the files of the folder it points at.
                EXPECT_NE(std::string::npos, log.find(OnDisk(linkPath + "\n"))) << log;
                EXPECT_EQ(std::string::npos, log.find("a.txt")) << log;
            }
        }
        EXPECT_EQ("aaaa", root.ReadBytes("Elsewhere\\a.txt"));
        EXPECT_EQ("bbbb", root.ReadBytes("Elsewhere\\sub\\b.txt"));
        EXPECT_FALSE(root.Exists("New\\Lib\\a.txt"));
        EXPECT_FALSE(root.Exists("New\\Lib\\Links\\Docs"));
        EXPECT_FALSE(root.Exists("New\\Lib\\Download"));
        EXPECT_EQ(std::string::npos, log.find("rescued: " + Library() + "Links\\")) << log;
        EXPECT_EQ("notes", root.ReadBytes("New\\Lib\\notes.txt"));
        // The next case starts from a fresh console folder.
        DeleteFileA(root.PathOf("New\\Lib\\notes.txt").c_str());
    }
}

// A library installed inside the console folder: the obsolete folder that
// holds it stays, and the rescue does not move the library into itself.
TEST_F(RescueTest, ALibraryInsideTheConsoleFolderIsNeitherDeletedNorMoved) {
    root.WriteBytes("Old\\Lib\\notes.txt", "notes");
    root.WriteBytes("Old\\Lib\\Download\\New\\SaveApp.exe", "program");
    root.WriteBytes("Old\\Lib\\Download\\New\\Download\\New\\SaveApp.exe", "nested copy");
    const std::string library = Console() + "Download\\New\\";

    const std::string log = Rescue(Console(), library);

    EXPECT_EQ(0u, log.find(OnDisk("Failed to delete: " + Console() + "Download\\\n"))) << log;
    EXPECT_EQ("program", root.ReadBytes("Old\\Lib\\Download\\New\\SaveApp.exe"));
    EXPECT_EQ("nested copy", root.ReadBytes("Old\\Lib\\Download\\New\\Download\\New\\SaveApp.exe"));
    EXPECT_EQ("notes", root.ReadBytes("Old\\Lib\\Download\\New\\notes.txt"));
}

// The earlier version's media folder while a title stays in the catalogue:
// what the titles carried over left in their folders goes; the folder of the
// title that stays, and what no title names, stay and are named in the log.
class RescueMediaTest : public RescueTest {
protected:
    void SetUp() override {
        RescueTest::SetUp();
        root.WriteBytes("Old\\Lib\\Content\\Zylmedia\\Taken\\leftover.txt", "leftover");
        root.WriteBytes("Old\\Lib\\Content\\Zylmedia\\Taken\\sub\\more.bin", "more");
        root.WriteBytes("Old\\Lib\\Content\\Zylmedia\\Failed\\movie.vng", "failed movie");
        root.WriteBytes("Old\\Lib\\Content\\Zylmedia\\stray.txt", "stray");
        root.MakeSubfolder("Old\\Lib\\Content\\Zylmedia\\Emptied");
        const std::string movies = std::string(kCategoriesKey) + "\\movies\\";
        sandbox.SetDefaultValue(movies + "t1", "Taken");
        sandbox.SetDefaultValue(movies + "t2", "Failed");
        sandbox.SetDefaultValue(movies + "t2\\moviedir", "Failed\\");
        sandbox.SetDefaultValue(movies + "t3", "Emptied");
        File("t1", "Taken", TMediaUse::Taken);
        File("t3", "Emptied", TMediaUse::Taken);
    }

    void File(const char* key, const char* name, TMediaUse use) {
        TTitleNames names;
        names.categoryFolderName = "Sports";
        names.titleFolderName = name;
        names.categoryName = "Sports";
        names.titleName = name;
        journal.EndTitle(TTitleKey{"c1", key}, names, use, TString(name) + "\\");
    }
};

TEST_F(RescueMediaTest, OnAnOverlayInstallFilesNoTitleTookStayAndAreListed) {
    const std::string media = Console() + "Content\\Zylmedia\\";
    const std::string log = Rescue(Console(), Console());

    EXPECT_FALSE(root.Exists("Old\\Lib\\Content\\Zylmedia\\Taken"));
    EXPECT_FALSE(root.Exists("Old\\Lib\\Content\\Zylmedia\\Emptied"));
    EXPECT_EQ("failed movie", root.ReadBytes("Old\\Lib\\Content\\Zylmedia\\Failed\\movie.vng"));
    EXPECT_EQ("stray", root.ReadBytes("Old\\Lib\\Content\\Zylmedia\\stray.txt"));
    const std::string head = OnDisk(
        "\nOverlay Install: No Need To Rescue User Files\n"
        "\n" +
        media + " couldn't be deleted because of:\n");
    EXPECT_EQ(0u, log.find(head)) << log;
    EXPECT_NE(std::string::npos, log.find(OnDisk(media + "Failed\\movie.vng\n")));
    EXPECT_NE(std::string::npos, log.find(OnDisk(media + "stray.txt\n")));
    EXPECT_EQ(std::string::npos, log.find("Failed to delete"));
}

TEST_F(RescueMediaTest, OnAMoveFilesNoTitleTookStayInTheConsoleFolderAndAreListed) {
    const std::string log = Rescue(Console(), Library());

    EXPECT_FALSE(root.Exists("Old\\Lib\\Content\\Zylmedia\\Taken"));
    EXPECT_EQ("failed movie", root.ReadBytes("Old\\Lib\\Content\\Zylmedia\\Failed\\movie.vng"));
    EXPECT_NE(std::string::npos,
              log.find(OnDisk(Console() + " couldn't be deleted because of:\n")));
    EXPECT_NE(std::string::npos,
              log.find(OnDisk(Console() + "Content\\Zylmedia\\Failed\\movie.vng\n")));
}

TEST_F(RescueMediaTest, AReadOnlyLeftoverIsReportedAsAFailedDeletion) {
    root.SetReadOnly("Old\\Lib\\Content\\Zylmedia\\Taken\\leftover.txt", true);
    const std::string log = Rescue(Console(), Console());

    EXPECT_EQ(0u, log.find(OnDisk("Failed to delete: " + Console() + "Content\\Zylmedia\\\n")))
        << log;
    EXPECT_FALSE(root.Exists("Old\\Lib\\Content\\Zylmedia\\Taken\\sub"));
}

TEST(WriteConsoleFolderTest, WritesOnlyAnExistingConsoleKey) {
    RegistrySandbox sandbox;
    sandbox.MakeKey(kContentRecordKey);
    sandbox.MakeKey(std::string(kContentRecordKey) + "\\deeper");

    WriteConsoleFolder("C:\\New\\Lib\\");

    EXPECT_FALSE(sandbox.KeyExists(kContentRecordKey));
    EXPECT_FALSE(sandbox.KeyExists(kConsoleKey));
    EXPECT_TRUE(sandbox.KeyExists("Software\\Tessarine\\Vantor\\location"));
}

TEST(ListRemainingFilesTest, ListsFilesOfEveryLevelButNoFolder) {
    TempFolder root;
    root.WriteBytes("a\\b\\deep.txt", "1");
    root.MakeSubfolder("a\\empty");
    root.WriteBytes("top.txt", "2");
    const std::string logPath = root.PathOf("list.txt");
    std::FILE* log = std::fopen(logPath.c_str(), "w");
    ASSERT_NE(nullptr, log);
    ListRemainingFiles(log, root.PathOf("a\\").c_str());
    std::fclose(log);

    EXPECT_EQ(OnDisk(root.PathOf("a\\b\\deep.txt") + "\n"), root.ReadBytes("list.txt"));
}

}  // namespace
