// Files over 2 and 4 GB, as a title's movie and as a user file: found, moved,
// counted and sized like any other. The files are sparse (a few KB of disk
// each): on one volume each moves with one rename. Across volumes the check
// made before anything changes is run: a volume too small for them is
// refused, with the true figures in the log. (Copying gigabytes to the small
// test volume, a tmpfs, would cost as much memory and seconds of copying:
// the copy itself is tested with smaller files, tests/wine/updater.)
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdlib>
#include <string>

#include "installer/RescueUserFiles.h"
#include "tests/wine/support/EarlierLibrary.h"
#include "tests/wine/support/RegistrySandbox.h"
#include "tests/wine/support/TempFolder.h"
#include "updater/UpdateLudobox.h"
#include "updater/UpdatePreconditions.h"

namespace {

const long long kMegabyte = 1024LL * 1024LL;
const long long kThreeGigabytes = 3LL << 30;
const long long kFiveGigabytes = 5LL << 30;
const char kCatalogueKey[] = "Software\\Tessarine\\LudoBox\\content\\categories";

// Makes the file `size` bytes long, all of them a hole.
bool MakeSparseFile(const std::string& path, long long size) {
    HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    LARGE_INTEGER end;
    end.QuadPart = size;
    const bool sized = SetFilePointerEx(file, end, nullptr, FILE_BEGIN) && SetEndOfFile(file);
    CloseHandle(file);
    return sized;
}

// The size of the file, as the system tells it; -1 when there is none.
long long SizeOf(const std::string& path) {
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data))
        return -1;
    return static_cast<long long>((static_cast<unsigned long long>(data.nFileSizeHigh) << 32) |
                                  data.nFileSizeLow);
}

// The bytes of every file below the folder (a path ending in a backslash).
long long TreeBytes(const std::string& folder) {
    long long total = 0;
    WIN32_FIND_DATAA entry;
    HANDLE search = FindFirstFileA((folder + "*").c_str(), &entry);
    if (search == INVALID_HANDLE_VALUE)
        return 0;
    do {
        const std::string name = entry.cFileName;
        if (name == "." || name == "..")
            continue;
        if ((entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
            total += TreeBytes(folder + name + "\\");
        else
            total += SizeOf(folder + name);
    } while (FindNextFileA(search, &entry));
    FindClose(search);
    return total;
}

// The number that the file's element holds ("<vntotalsize>N</vntotalsize>");
// -1 when there is none.
long long ElementNumber(const std::string& text, const std::string& element) {
    const std::string open = "<" + element + ">";
    const size_t at = text.find(open);
    if (at == std::string::npos)
        return -1;
    return std::strtoll(text.c_str() + at + open.size(), nullptr, 10);
}

class LargeFiles : public testing::Test {
protected:
    std::string Console() const { return home.PathOf("Console\\"); }

    // Two titles, one with a movie of 3 GB and a small file beside it, one
    // with a movie of 5 GB, and a user file of 5 GB.
    void Seed(const std::string& library) {
        EarlierLibrary earlier(Console());
        earlier.Category("Arcade")
            .Title("Big", "xyz://site/big/movie.vng")
            .With("xyz://site/big/level.bin");
        earlier.Category("Arcade").Title("Bigger", "xyz://site/bigger/movie.vng");
        earlier.UserFile("archive.bin");
        ASSERT_TRUE(earlier.Write());
        ASSERT_TRUE(RecordLibraryFolder(library));
        const std::string media = Console() + "Content\\Zylmedia\\";
        ASSERT_TRUE(MakeSparseFile(media + "Big\\movie.vng", kThreeGigabytes));
        ASSERT_TRUE(MakeSparseFile(media + "Bigger\\movie.vng", kFiveGigabytes));
        ASSERT_TRUE(MakeSparseFile(Console() + "archive.bin", kFiveGigabytes));
    }

    RegistrySandbox registry;
    TempFolder home;
};

// On one volume: every file is filed whole, vntotalsize is the title's true
// size, and the user file is rescued.
TEST_F(LargeFiles, FilesOverFourGigabytesAreMovedAndCountedWhole) {
    const std::string library = home.PathOf("Library\\");
    Seed(library);
    const long long bigOthers = SizeOf(Console() + "Content\\Zylmedia\\Big\\level.bin") +
                                SizeOf(Console() + "Content\\Zylmedia\\Big\\icon.bmp");
    const long long biggerOthers = SizeOf(Console() + "Content\\Zylmedia\\Bigger\\icon.bmp");

    RunContentUpdate(nullptr, RescueUserFiles);

    const std::string log = home.ReadBytes("Library\\UpgradeLog.txt");
    EXPECT_NE(std::string::npos, log.find("Success - [Arcade: Big]")) << log;
    EXPECT_NE(std::string::npos, log.find("Success - [Arcade: Bigger]")) << log;
    const struct {
        const char* title;
        long long movie;
        long long others;
    } titles[] = {{"Big", kThreeGigabytes, bigOthers}, {"Bigger", kFiveGigabytes, biggerOthers}};
    for (const auto& title : titles) {
        SCOPED_TRACE(title.title);
        const std::string folder = library + "content\\Arcade\\" + title.title + "\\";
        EXPECT_EQ(title.movie, SizeOf(folder + "zylmedia\\movie.vng"));
        // Measured while metadata.txt was still being written: all of the
        // title but part of that file.
        const std::string metadata = home.ReadBytes("Library\\content\\Arcade\\" +
                                                    std::string(title.title) + "\\metadata.txt");
        const long long total = ElementNumber(metadata, "vntotalsize");
        EXPECT_GE(total, title.movie + title.others) << metadata;
        EXPECT_LE(total, TreeBytes(folder)) << metadata;
    }
    EXPECT_EQ(kFiveGigabytes, SizeOf(library + "archive.bin"));
    EXPECT_FALSE(home.Exists("Console"));
    EXPECT_FALSE(registry.KeyExists(kCatalogueKey));
}

// Across volumes: the files cannot cross to a small volume, and the check up
// front says so with their true size before anything changes.
class LargeFilesOnTestVolumes : public LargeFiles {};

TEST_F(LargeFilesOnTestVolumes, AVolumeTooSmallForThemIsRefusedUpFront) {
    const char* volume = std::getenv("LB_SMALL_VOLUME");
    if (volume == nullptr)
        GTEST_SKIP() << "needs the drives of tools/with-test-volumes.sh";
    SkipFreeSpaceCheck(false);
    TempFolder away{volume};
    const std::string library = away.PathOf("Library\\");
    Seed(library);
    // Everything in the console folder crosses, with the room the run keeps
    // for its own files (a megabyte), in whole megabytes rounded up.
    const long long crossing = TreeBytes(Console());
    ASSERT_GT(crossing, kThreeGigabytes + 2 * kFiveGigabytes);
    const long long needed = (crossing + kMegabyte + kMegabyte - 1) / kMegabyte;

    RunContentUpdate(nullptr, RescueUserFiles);

    const std::string log = away.ReadBytes("Library\\UpgradeLog.txt");
    EXPECT_NE(std::string::npos, log.find("There is not room enough")) << log;
    EXPECT_NE(std::string::npos, log.find(" " + std::to_string(needed) + " MB")) << log;
    EXPECT_EQ(kThreeGigabytes, SizeOf(Console() + "Content\\Zylmedia\\Big\\movie.vng"));
    EXPECT_EQ(kFiveGigabytes, SizeOf(Console() + "archive.bin"));
    EXPECT_FALSE(away.Exists("Library\\content"));
    EXPECT_FALSE(away.Exists("Library\\Update$journal.txt"));
    EXPECT_TRUE(registry.KeyExists(kCatalogueKey));
}

}  // namespace
