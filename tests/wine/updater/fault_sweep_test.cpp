// The update stopped at every disk-changing file operation in turn, then run
// again to its end: no file of the earlier version may be lost. Each run is a
// child process (update_child.exe, next to this test) over a file layer whose
// fault point k ends the process (LB_FAULT_AT=k). After the second run every
// file the earlier version had is, by its content hash, somewhere in the new
// library or still in its place, unless it is on the obsolete-file list or a
// migrated title left it unused.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdint>
#include <map>
#include <ostream>
#include <set>
#include <string>

#include "tests/wine/support/EarlierLibrary.h"
#include "tests/wine/support/FileBytes.h"
#include "tests/wine/support/RegistrySandbox.h"
#include "tests/wine/support/TempFolder.h"

namespace {

// The key below the real HKEY_CURRENT_USER that RegistrySandbox redirects to
// (tests/wine/support/RegistrySandbox.cpp); the child redirects to it too.
const char kSandboxKey[] = "Software\\LudoboxTests\\Sandbox";
const DWORD kFaultExitCode = 99;
const DWORD kChildTimeout = 120000;
// More fault points than a small library can have: the sweep stops when a run
// ends normally, long before.
const int kMostFaultPoints = 2000;

typedef std::map<std::string, std::uint64_t> FileHashes;  // relative path -> hash

std::uint64_t Hash(const std::string& bytes) {
    std::uint64_t hash = 14695981039346656037ULL;
    for (unsigned char c : bytes) {
        hash ^= c;
        hash *= 1099511628211ULL;
    }
    return hash;
}

std::string ReadFile(const std::string& path) {
    std::string bytes;
    ReadFileBytes(path, bytes);
    return bytes;
}

// Every file below folder (ending in a backslash), by path relative to it.
void CollectHashes(const std::string& folder, const std::string& relative, FileHashes& hashes) {
    WIN32_FIND_DATAA entry;
    HANDLE search = FindFirstFileA((folder + relative + "*").c_str(), &entry);
    if (search == INVALID_HANDLE_VALUE)
        return;
    do {
        const std::string name = entry.cFileName;
        if (name == "." || name == "..")
            continue;
        if ((entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
            CollectHashes(folder, relative + name + "\\", hashes);
        } else {
            hashes[relative + name] = Hash(ReadFile(folder + relative + name));
        }
    } while (FindNextFileA(search, &entry));
    FindClose(search);
}

FileHashes HashesBelow(const std::string& folder) {
    FileHashes hashes;
    CollectHashes(folder, "", hashes);
    return hashes;
}

std::string Lower(std::string text) {
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// A path (relative to the console folder) on the earlier version's obsolete-file list.
bool IsObsolete(const std::string& path) {
    static const char* const kFiles[] = {
        "content registry",
        "prefwright.dll",
        "install.log",
        "contentsummary.txt",
        "support\\zylmedia\\mac_stub.qmv",
        "support\\zylmedia\\splash.qmc",
        "support\\zylmedia\\win_stub.qmv",
    };
    const std::string lower = Lower(path);
    for (const char* file : kFiles) {
        if (lower == file)
            return true;
    }
    return lower.compare(0, 9, "download\\") == 0;
}

std::string ChildPath() {
    char path[MAX_PATH];
    const DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string folder(path, length);
    return folder.substr(0, folder.rfind('\\') + 1) + "update_child.exe";
}

// Runs the child once; faultAt 0 runs it without a fault. Its exit code, or
// a code above 255 when it could not be run.
DWORD RunChild(int faultAt) {
    SetEnvironmentVariableA("LB_FAULT_AT", faultAt > 0 ? std::to_string(faultAt).c_str() : nullptr);
    std::string commandLine = "\"" + ChildPath() + "\" " + kSandboxKey;
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    const BOOL started = CreateProcessA(nullptr, &commandLine[0], nullptr, nullptr, FALSE, 0,
                                        nullptr, nullptr, &startup, &process);
    SetEnvironmentVariableA("LB_FAULT_AT", nullptr);
    if (!started)
        return 1000;
    DWORD code = 1001;
    if (WaitForSingleObject(process.hProcess, kChildTimeout) == WAIT_OBJECT_0)
        GetExitCodeProcess(process.hProcess, &code);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return code;
}

struct SweepLayout {
    const char* what;
    bool overlay;  // the library installed into the earlier version's folder
};

void PrintTo(const SweepLayout& layout, std::ostream* out) {
    *out << layout.what;
}

class FaultSweepTest : public testing::TestWithParam<SweepLayout> {
protected:
    std::string Console(const TempFolder& root) const { return root.PathOf("Old\\"); }
    std::string Library(const TempFolder& root) const {
        return GetParam().overlay ? Console(root) : root.PathOf("New\\");
    }

    // Three titles in two categories (files below the movie's folder, icons,
    // a file no url names), user files (one also in the new library, with the
    // same bytes), and the obsolete files. The new library comes with the
    // default categories "Sports" and "Puzzles".
    EarlierLibrary SmallLibrary(const TempFolder& root) const {
        EarlierLibrary earlier(Console(root));
        // Filed into the default folder "Sports" without naming it exactly:
        // the default-category trim must leave that folder alone.
        earlier.Category(" Sports ")
            .Title("Pinball", "xyz://site/games/pinball.vng")
            .With("xyz://site/games/pinball/table.bin")
            .Unused("notes.txt")
            .Position(2)
            .Title("Bumper", "xyz://site/games/bumper.vng")
            .Position(1);
        earlier.Category("Games")
            .Title("Tiles", "xyz://site/puzzles/tiles.vng")
            .With("xyz://site/puzzles/tiles/a.bin")
            .With("xyz://site/puzzles/tiles/b.bin");
        earlier.UserFile("saves\\slot1.sav").UserFile("readme.txt").ObsoleteFiles();
        return earlier;
    }

    // Seeds a fresh library; false when that failed.
    bool Seed(const TempFolder& root, const EarlierLibrary& earlier) const {
        if (!earlier.Write() || !RecordLibraryFolder(Library(root)))
            return false;
        for (const char* category : {"Sports", "Puzzles"}) {
            const std::string sample =
                Library(root) + "content\\" + category + "\\Sample\\metadata.txt";
            if (!WriteFileMakingFolders(sample, "sample"))
                return false;
        }
        if (GetParam().overlay)
            return true;
        return WriteFileMakingFolders(root.PathOf("New\\readme.txt"), "user file readme.txt\n") &&
               CreateDirectoryA(root.PathOf("New\\saves").c_str(), nullptr);
    }

    // The content hashes of the main movies of the titles that were migrated.
    static std::set<std::uint64_t> Hashes(const FileHashes& files) {
        std::set<std::uint64_t> hashes;
        for (const auto& file : files)
            hashes.insert(file.second);
        return hashes;
    }

    // Paths (relative to the console folder) of the files a migrated title
    // left unused: those may go with the earlier media folder.
    static std::set<std::string> LeftUnused(const EarlierLibrary& earlier,
                                            const std::set<std::uint64_t>& inLibrary) {
        std::set<std::string> unused;
        for (const EarlierCategory& category : earlier.Categories()) {
            for (const EarlierTitle& title : category.titles) {
                if (title.files.empty() || inLibrary.count(Hash(title.files[0].bytes)) == 0)
                    continue;
                for (const std::string& path : title.unusedFiles)
                    unused.insert(Lower("Content\\Zylmedia\\" + title.movieDir + path));
            }
        }
        return unused;
    }

    // Every file of the earlier version is accounted for; returns what was lost.
    std::string LostFiles(const TempFolder& root, const EarlierLibrary& earlier,
                          const FileHashes& before) const {
        const FileHashes consoleNow = HashesBelow(Console(root));
        const std::set<std::uint64_t> inLibrary = Hashes(HashesBelow(Library(root)));
        const std::set<std::string> unused = LeftUnused(earlier, inLibrary);
        std::string lost;
        for (const auto& file : before) {
            const auto stayed = consoleNow.find(file.first);
            if (stayed != consoleNow.end() && stayed->second == file.second)
                continue;
            if (inLibrary.count(file.second) != 0 || IsObsolete(file.first) ||
                unused.count(Lower(file.first)) != 0) {
                continue;
            }
            lost += " " + file.first;
        }
        return lost;
    }
};

TEST_P(FaultSweepTest, AnUpdateStoppedAnywhereAndRunAgainLosesNoFile) {
#if !defined(_WIN64)
    GTEST_SKIP() << "hundreds of processes: the emulated 32-bit Wine takes about 50 s for each";
#endif
    int faultPoints = 0;
    for (int k = 1; k <= kMostFaultPoints; ++k) {
        SCOPED_TRACE("stopped at file operation " + std::to_string(k));
        RegistrySandbox sandbox;
        TempFolder root;
        const EarlierLibrary earlier = SmallLibrary(root);
        ASSERT_TRUE(Seed(root, earlier));
        const FileHashes before = HashesBelow(Console(root));

        const DWORD stopped = RunChild(k);
        if (stopped == 0) {
            faultPoints = k - 1;
            EXPECT_EQ("", LostFiles(root, earlier, before));
            break;
        }
        ASSERT_EQ(kFaultExitCode, stopped);
        ASSERT_EQ(0u, RunChild(0));
        EXPECT_EQ("", LostFiles(root, earlier, before));
        if (HasFailure())
            break;
    }
    if (HasFailure())
        return;
    EXPECT_GT(faultPoints, 20) << "the sweep saw too few file operations";
    RecordProperty("FaultPoints", faultPoints);
}

INSTANTIATE_TEST_SUITE_P(Layouts, FaultSweepTest,
                         testing::Values(SweepLayout{"IntoANewFolder", false},
                                         SweepLayout{"OverTheEarlierFolder", true}),
                         [](const testing::TestParamInfo<SweepLayout>& info) {
                             return std::string(info.param.what);
                         });

}  // namespace
