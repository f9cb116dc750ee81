// The update stopped at every change it makes to the disk or the registry in
// turn, then run again to its end: the library folder, the console folder and
// the registry must then be exactly what one uninterrupted run leaves (only
// UpgradeLog.txt may differ), and no file of the earlier version may be lost.
// Each run is a child process (update_child.exe, next to this test) whose
// fault point k ends the process (LB_FAULT_AT=k). A second sweep stops the
// rerun too, at a sample of points spread over both runs. A third models a
// power cut: after the stop, the journal loses part of what it had not yet
// forced to the disk (back to its last commit, to an earlier record
// boundary, or into a record), while every other change stays. The end state
// may then differ from one uninterrupted run's, but no file may be lost and
// nothing may be written outside the library and console folders. A fourth
// runs the update out of memory: one allocation refused, or every one from
// the n-th on, then a rerun with memory to spare must end as one
// uninterrupted run.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <ostream>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "tests/wine/support/ChildProcess.h"
#include "tests/wine/support/EarlierLibrary.h"
#include "tests/wine/support/EndState.h"
#include "tests/wine/support/RegistrySandbox.h"
#include "tests/wine/support/TempFolder.h"

namespace {

// The key below the real HKEY_CURRENT_USER that RegistrySandbox redirects to
// (tests/wine/support/RegistrySandbox.cpp); the child redirects to it too.
const char kSandboxKey[] = "Software\\LudoboxTests\\Sandbox";
const DWORD kFaultExitCode = 99;
const DWORD kChildTimeout = 120000;
const DWORD kChildNotStarted = 1000;  // above any exit code the child gives itself
const DWORD kChildNoEnd = 1001;
const char kLogName[] = "UpgradeLog.txt";
// The file layer's switch that refuses the rename of a whole folder whose
// path holds its text (core/win32/FileFaults.h).
const char kFolderRenameFault[] = "LB_FAIL_FOLDER_RENAMES_OF";

// The seed of a sampled sweep: the environment variable's when set, so that a
// run can be repeated, else one of its own.
unsigned SeedFrom(const char* variable) {
    const char* text = std::getenv(variable);
    return text != nullptr ? static_cast<unsigned>(std::strtoul(text, nullptr, 10))
                           : static_cast<unsigned>(GetTickCount());
}

unsigned SweepSeed() {
    return SeedFrom("LB_SWEEP_SEED");
}

// An environment variable the child processes inherit while it lives, so
// that no later test sees it, however this one ends.
class ScopedVariable {
public:
    ScopedVariable(const char* name, const char* value) : name_(name) {
        SetEnvironmentVariableA(name_, value);
    }
    ~ScopedVariable() { SetEnvironmentVariableA(name_, nullptr); }
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    const char* name_;
};

typedef std::map<std::string, std::uint64_t> FileHashes;  // relative path -> hash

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

// A category's order file, "content\\<category>\\metadata.txt": the positions
// pass rewrites it.
bool IsOrderFile(const std::string& path) {
    const std::string lower = Lower(path);
    const std::size_t name = lower.rfind('\\');
    return lower.compare(0, 8, "content\\") == 0 && name != std::string::npos && name > 8 &&
           lower.find('\\', 8) == name && lower.substr(name + 1) == "metadata.txt";
}

std::string ChildPath() {
    return ProgramBesideThisOne("update_child.exe");
}

// Runs the child once; faultAt 0 runs it without a fault. countFile, when not
// empty, receives the number of fault points a complete run passed. The exit
// code, or a code above 255 when the child could not be run.
// An allocation the child refuses: the n-th it asks for (from 1; 0 for
// none), and with `sticky` every later one too.
struct Refusal {
    long at;
    bool sticky;
};

DWORD RunChild(int faultAt, const std::string& countFile = std::string(),
               const std::string& commitFile = std::string(), Refusal refusal = Refusal{0, false},
               const std::string& allocationCountFile = std::string()) {
    SetEnvironmentVariableA("LB_REFUSE_ALLOCATION",
                            refusal.at > 0 ? std::to_string(refusal.at).c_str() : nullptr);
    SetEnvironmentVariableA("LB_REFUSE_STICKY", refusal.sticky ? "1" : nullptr);
    SetEnvironmentVariableA("LB_ALLOCATION_COUNT_FILE",
                            allocationCountFile.empty() ? nullptr : allocationCountFile.c_str());
    SetEnvironmentVariableA("LB_FAULT_AT", faultAt > 0 ? std::to_string(faultAt).c_str() : nullptr);
    SetEnvironmentVariableA("LB_FAULT_COUNT_FILE", countFile.empty() ? nullptr : countFile.c_str());
    SetEnvironmentVariableA("LB_COMMIT_FILE", commitFile.empty() ? nullptr : commitFile.c_str());
    PROCESS_INFORMATION process = {};
    const bool started = StartChild("\"" + ChildPath() + "\" " + kSandboxKey, process);
    SetEnvironmentVariableA("LB_FAULT_AT", nullptr);
    SetEnvironmentVariableA("LB_FAULT_COUNT_FILE", nullptr);
    SetEnvironmentVariableA("LB_COMMIT_FILE", nullptr);
    SetEnvironmentVariableA("LB_REFUSE_ALLOCATION", nullptr);
    SetEnvironmentVariableA("LB_REFUSE_STICKY", nullptr);
    SetEnvironmentVariableA("LB_ALLOCATION_COUNT_FILE", nullptr);
    if (!started)
        return kChildNotStarted;
    DWORD code = kChildNoEnd;
    if (WaitForSingleObject(process.hProcess, kChildTimeout) == WAIT_OBJECT_0) {
        GetExitCodeProcess(process.hProcess, &code);
    } else {
        // A child left running would go on changing what the next runs see.
        TerminateProcess(process.hProcess, kChildNoEnd);
        WaitForSingleObject(process.hProcess, kChildTimeout);
    }
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return code;
}

std::string ExitCodeText(DWORD code) {
    if (code == kChildNotStarted)
        return "no start";
    if (code == kChildNoEnd)
        return "no end within " + std::to_string(kChildTimeout / 1000) + " s";
    char text[16];
    std::snprintf(text, sizeof text, "0x%lx", static_cast<unsigned long>(code));
    return text;
}

struct SweepLayout {
    const char* what;
    bool overlay;  // the library installed into the earlier version's folder
    bool longest;  // a library folder as long as one where a title can still be built
};

// What a power cut leaves of the journal's tail that was not forced to disk.
enum class PowerCut { None, ToLastCommit, ToEarlierRecord, IntoARecord };

const char kJournalName[] = "Update$journal.txt";
const char kCommitNote[] = "commit.txt";
// "staging\A\metadata.txt": the longest path a title with a one-letter name needs.
const int kLongestLibraryFolder = 259 - 22;

std::string ReadFileBytes(const std::string& path) {
    std::string bytes;
    if (std::FILE* file = std::fopen(path.c_str(), "rb")) {
        char buffer[4096];
        size_t read = 0;
        while ((read = std::fread(buffer, 1, sizeof buffer, file)) > 0)
            bytes.append(buffer, read);
        std::fclose(file);
    }
    return bytes;
}

bool WriteFileBytes(const std::string& path, const std::string& bytes) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    return std::fclose(file) == 0 && written;
}

// The record type of the journal's last whole line.
std::string LastRecordType(const std::string& journal, std::size_t end) {
    const std::size_t start = journal.rfind('\n', end >= 2 ? end - 2 : 0);
    const std::size_t from = start == std::string::npos || end < 2 ? 0 : start + 1;
    return journal.substr(from, journal.find('\t', from) - from);
}

// Cuts the journal as a power cut would have left it; the type of the last
// record it kept or tore in `cutRecord`. False when nothing was left to lose.
bool CutJournal(const std::string& journalPath, const std::string& commitNote, PowerCut cut,
                std::string& cutRecord) {
    const std::string journal = ReadFileBytes(journalPath);
    const std::size_t committed =
        static_cast<std::size_t>(std::atol(ReadFileBytes(commitNote).c_str()));
    if (journal.size() <= committed)
        return false;
    // The start of the last whole record that lies past the commit.
    std::size_t lastStart = journal.rfind('\n', journal.size() - 2);
    lastStart = lastStart == std::string::npos ? 0 : lastStart + 1;
    if (lastStart < committed)
        lastStart = committed;
    std::size_t keep = committed;
    if (cut == PowerCut::ToEarlierRecord)
        keep = lastStart;
    if (cut == PowerCut::IntoARecord)
        keep = lastStart + (journal.size() - lastStart) / 2;
    cutRecord = LastRecordType(journal, journal.size());
    return WriteFileBytes(journalPath, journal.substr(0, keep));
}

void PrintTo(const SweepLayout& layout, std::ostream* out) {
    *out << layout.what;
}

// A fault of the file layer that a run meets and goes on from: the
// environment variable that arms it, its value, what the log then says, and
// whether it stops the run (or only fails the titles it meets).
struct WriteFault {
    const char* variable;
    const char* value;
    const char* logText;
    bool stops;
};

class FaultSweepTest : public testing::TestWithParam<SweepLayout> {
protected:
    std::string Console(const TempFolder& root) const { return root.PathOf("Old\\"); }
    std::string Library(const TempFolder& root) const {
        if (GetParam().overlay)
            return Console(root);
        if (!GetParam().longest)
            return root.PathOf("New\\");
        const std::string base = root.PathOf("New");
        return base + std::string(kLongestLibraryFolder - 1 - base.size(), 'L') + "\\";
    }

    // Titles in three categories: one whose display name is a default
    // category's with a trailing blank (filed into that default folder, which
    // the trim must then leave alone), two titles of one name in one
    // category, a title whose files are missing, files below the movie's
    // folder, a file no url names, icons; user files in subfolders, and the
    // obsolete files; a title whose old folder holds "sub\pic.gif" and
    // "sub_pic.gif", two whose old folders share the start of their names,
    // and a title with a one-letter name. The new library comes with the
    // default categories "Sports" (with a long order file) and "Puzzles",
    // and with a setup program's own "INSTALL.LOG" and "Download\readme.txt".
    EarlierLibrary SmallLibrary(const TempFolder& root) const {
        EarlierLibrary earlier(Console(root));
        earlier.Category("Puzzles ")
            .Title("Tiles", "xyz://site/puzzles/tiles.vng")
            .With("xyz://site/puzzles/tiles/a.bin")
            .With("xyz://site/puzzles/tiles/b.bin")
            .Position(1)
            .Title("Tiles", "xyz://site/puzzles/tiles2.vng")
            .MovieDir("Tiles2\\")
            .With("xyz://site/puzzles/tiles2/c.bin")
            .Position(1);
        earlier.Category("Sports")
            .Title("Pinball", "xyz://site/games/pinball.vng")
            .With("xyz://site/games/pinball/table.bin")
            .Unused("notes.txt")
            .Position(2)
            .Title("Bumper", "xyz://site/games/bumper.vng")
            .Position(1)
            .Title("Ghost", "xyz://site/games/ghost.vng")
            .With("xyz://site/games/ghost/level.bin")
            .FilesMissing();
        earlier.Category("Games")
            .Title("Maze", "xyz://site/games/maze.vng")
            .Title("Pic", "xyz://site/games/pic.vng")
            .MovieDir("games\\pic\\")
            .With("xyz://site/games/sub/pic.gif")
            .Unused("sub_pic.gif")
            .Title("Pictures", "xyz://site/games/pictures.vng")
            .MovieDir("games\\pictures\\")
            .FilesMissing();
        earlier.Category("A").Title("A", "xyz://site/a.vng").NoIcon();
        earlier.UserFile("saves\\slot1.sav")
            .UserFile("saves\\old\\slot0.sav")
            .UserFile("readme.txt")
            .ObsoleteFiles();
        return earlier;
    }

    // Seeds a fresh library; false when that failed.
    bool Seed(const TempFolder& root, const EarlierLibrary& earlier) const {
        if (!earlier.Write() || !RecordLibraryFolder(Library(root)))
            return false;
        if (GetParam().longest) {
            // No room below this library folder for the new version's own titles.
            return WriteFileMakingFolders(Library(root) + "INSTALL.LOG",
                                          "the setup program's log") &&
                   WriteFileMakingFolders(Library(root) + "Download\\readme.txt", "setup readme");
        }
        for (const char* category : {"Sports", "Puzzles"}) {
            const std::string sample =
                Library(root) + "content\\" + category + "\\Sample\\metadata.txt";
            if (!WriteFileMakingFolders(sample, "sample"))
                return false;
        }
        std::string order = "Sample";
        for (int i = 1; i <= 150; ++i)
            order += ", Retired title " + std::to_string(i);
        if (!WriteFileMakingFolders(Library(root) + "content\\Sports\\metadata.txt",
                                    order + "\r\n"))
            return false;
        if (GetParam().overlay)
            return true;
        if (!WriteFileMakingFolders(Library(root) + "INSTALL.LOG", "the setup program's log") ||
            !WriteFileMakingFolders(Library(root) + "Download\\readme.txt", "setup readme")) {
            return false;
        }
        return WriteFileMakingFolders(root.PathOf("New\\readme.txt"), "user file readme.txt\n") &&
               CreateDirectoryA(root.PathOf("New\\saves").c_str(), nullptr);
    }

    // Runs the update once per fault point given, until a run ends (a run
    // that ends before its fault point completed the update, as the setup
    // program's last run does), then once to its end when none did. Empty
    // when every run did so; otherwise which run did neither and how it
    // ended. cut: what a power cut at the first stop leaves of the journal.
    std::string RunStopping(const TempFolder& root, const std::vector<int>& faultPoints,
                            PowerCut cut, std::string& cutRecord,
                            Refusal refusal = Refusal{0, false}) const {
        const std::string commitNote = root.PathOf(kCommitNote);
        if (refusal.at > 0) {
            // Out of memory the run must end as any run does, the host alive.
            const DWORD code = RunChild(0, std::string(), std::string(), refusal);
            if (code != 0)
                return "the run out of memory ended with " + ExitCodeText(code);
        }
        for (std::size_t i = 0; i < faultPoints.size(); ++i) {
            const int faultAt = faultPoints[i];
            const DWORD code = RunChild(faultAt, std::string(), commitNote);
            if (code == 0)
                return std::string();
            if (code != kFaultExitCode)
                return "the run stopping at " + std::to_string(faultAt) + " ended with " +
                       ExitCodeText(code);
            if (i == 0 && cut != PowerCut::None)
                CutJournal(Library(root) + kJournalName, commitNote, cut, cutRecord);
        }
        const DWORD code = RunChild(0);
        return code == 0 ? std::string() : "the last run ended with " + ExitCodeText(code);
    }

    // The end state after the runs, for a freshly seeded library; the files
    // the runs lost, by path, in `lost`.
    // failed: a fault of the file layer (its variable and value) that the
    // first run meets, as on a full disk; that run's log goes to
    // `failedRunLog`.
    EndState StateAfter(const std::vector<int>& faultPoints, std::string& lost,
                        PowerCut cut = PowerCut::None, std::string* cutRecord = nullptr,
                        const WriteFault* failed = nullptr, std::string* failedRunLog = nullptr,
                        Refusal refusal = Refusal{0, false}) const {
        RegistrySandbox sandbox;
        TempFolder root;
        const EarlierLibrary earlier = SmallLibrary(root);
        EXPECT_TRUE(Seed(root, earlier));
        const FileHashes before = FileHashesBelow(Console(root));
        const FileHashes libraryBefore = FileHashesBelow(Library(root));
        if (failed != nullptr) {
            SetEnvironmentVariableA(failed->variable, failed->value);
            EXPECT_EQ(0u, RunChild(0));
            SetEnvironmentVariableA(failed->variable, nullptr);
            if (failedRunLog != nullptr)
                *failedRunLog = root.ReadBytes(Library(root).substr(root.Path().size()) + kLogName);
        }
        std::string torn;
        EXPECT_EQ("", RunStopping(root, faultPoints, cut, torn, refusal));
        if (cutRecord != nullptr)
            *cutRecord = torn;
        lost = LostFiles(root, earlier, before) + LostLibraryFiles(root, libraryBefore) +
               WrittenOutside(root);
        DeleteFileA(root.PathOf(kCommitNote).c_str());
        return ReadEndState(root.Path(), Library(root).substr(root.Path().size()) + kLogName);
    }

    // The new library's own files that are gone or changed, other than the
    // order files the positions pass rewrites; the setup program's files
    // among them.
    std::string LostLibraryFiles(const TempFolder& root, const FileHashes& before) const {
        if (GetParam().overlay)
            return std::string();
        const FileHashes now = FileHashesBelow(Library(root));
        std::string lost;
        for (const auto& file : before) {
            const auto kept = now.find(file.first);
            const bool orderFile = Lower(file.first).find("metadata.txt") != std::string::npos &&
                                   Lower(file.first).find("sample") == std::string::npos;
            if ((kept == now.end() || kept->second != file.second) && !orderFile)
                lost += " library:" + file.first;
        }
        return lost;
    }

    // Files below the test's folder that lie outside the library and console
    // folders.
    std::string WrittenOutside(const TempFolder& root) const {
        const std::string library = Library(root).substr(root.Path().size());
        const std::string console = Console(root).substr(root.Path().size());
        std::string outside;
        for (const auto& file : FileHashesBelow(root.Path())) {
            if (file.first.compare(0, library.size(), library) != 0 &&
                file.first.compare(0, console.size(), console) != 0 && file.first != kCommitNote)
                outside += " outside:" + file.first;
        }
        return outside;
    }

    // The number of fault points an uninterrupted update passes.
    int FaultPointCount() const {
        RegistrySandbox sandbox;
        TempFolder root;
        const EarlierLibrary earlier = SmallLibrary(root);
        if (!Seed(root, earlier) || RunChild(0, root.PathOf("count.txt")) != 0)
            return 0;
        return std::atoi(root.ReadBytes("count.txt").c_str());
    }

    // The number of allocations an uninterrupted update asks for.
    long AllocationCount() const {
        RegistrySandbox sandbox;
        TempFolder root;
        const EarlierLibrary earlier = SmallLibrary(root);
        if (!Seed(root, earlier) || RunChild(0, std::string(), std::string(), Refusal{0, false},
                                             root.PathOf("allocations.txt")) != 0)
            return 0;
        return std::atol(root.ReadBytes("allocations.txt").c_str());
    }

    // Paths (relative to the console folder) of the files a migrated title
    // left unused: those may go with the earlier media folder.
    static std::set<std::string> LeftUnused(const EarlierLibrary& earlier,
                                            const std::set<std::uint64_t>& inLibrary) {
        std::set<std::string> unused;
        for (const EarlierCategory& category : earlier.Categories()) {
            for (const EarlierTitle& title : category.titles) {
                if (title.files.empty() || inLibrary.count(HashBytes(title.files[0].bytes)) == 0)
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
        const FileHashes consoleNow = FileHashesBelow(Console(root));
        std::set<std::uint64_t> inLibrary;
        for (const auto& file : FileHashesBelow(Library(root)))
            inLibrary.insert(file.second);
        const std::set<std::string> unused = LeftUnused(earlier, inLibrary);
        std::string lost;
        for (const auto& file : before) {
            const auto stayed = consoleNow.find(file.first);
            if (stayed != consoleNow.end() && stayed->second == file.second)
                continue;
            if (inLibrary.count(file.second) != 0 || IsObsolete(file.first) ||
                unused.count(Lower(file.first)) != 0 || IsOrderFile(file.first)) {
                continue;
            }
            lost += " " + file.first;
        }
        return lost;
    }

    // The end state one uninterrupted run leaves; a failure when it lost a file.
    EndState UninterruptedEnd() const {
        std::string lost;
        const EndState end = StateAfter({}, lost);
        EXPECT_EQ("", lost) << "files lost by an uninterrupted run";
        return end;
    }

    // One library for a test that runs the child itself: seeded fresh in a
    // registry of its own. Make it after the end states it is compared with:
    // its registry sandbox stands in for theirs while it lives.
    class OwnRun {
    public:
        explicit OwnRun(const FaultSweepTest& test)
            : test_(test), earlier(test.SmallLibrary(root)), seeded(test.Seed(root, earlier)) {
            before = FileHashesBelow(test.Console(root));
            library = test.Library(root).substr(root.Path().size());
        }
        std::string Log() const { return root.ReadBytes(library + kLogName); }
        // Nothing lost, nothing written outside, and `expected` as the end.
        void ExpectEnd(const EndState& expected, const char* what) const {
            EXPECT_EQ("", test_.LostFiles(root, earlier, before) + test_.WrittenOutside(root));
            const EndState actual = ReadEndState(root.Path(), library + kLogName);
            EXPECT_EQ("", EndStateDifferences(expected, actual, 40, "after one run", what));
        }

        const FaultSweepTest& test_;
        RegistrySandbox sandbox;
        TempFolder root;
        const EarlierLibrary earlier;
        const bool seeded;
        FileHashes before;
        std::string library;
    };

    void ExpectSameEnd(const EndState& expected, const std::vector<int>& faultPoints) const {
        std::string lost;
        const EndState actual = StateAfter(faultPoints, lost);
        EXPECT_EQ("", lost) << "files lost";
        const std::string differences =
            EndStateDifferences(expected, actual, 40, "after one run", "after the stops");
        EXPECT_EQ("", differences) << "the end state differs from an uninterrupted run's";
    }
};

TEST_P(FaultSweepTest, AnUpdateStoppedAnywhereAndRunAgainEndsAsOneUninterruptedRun) {
#if !defined(_WIN64)
    GTEST_SKIP() << "hundreds of processes: the emulated 32-bit Wine takes about 50 s for each";
#endif
    std::string lost;
    const EndState expected = StateAfter({}, lost);
    ASSERT_EQ("", lost);
    const int faultPoints = FaultPointCount();
    ASSERT_GT(faultPoints, 50) << "the sweep saw too few changes";
    for (int k = 1; k <= faultPoints && !HasFailure(); ++k) {
        SCOPED_TRACE("stopped at change " + std::to_string(k) + " of " +
                     std::to_string(faultPoints));
        ExpectSameEnd(expected, {k});
    }
    RecordProperty("FaultPoints", faultPoints);
}

TEST_P(FaultSweepTest, AnUpdateStoppedTwiceAndRunAgainEndsAsOneUninterruptedRun) {
#if !defined(_WIN64)
    GTEST_SKIP() << "hundreds of processes: the emulated 32-bit Wine takes about 50 s for each";
#endif
    std::string lost;
    const EndState expected = StateAfter({}, lost);
    const int faultPoints = FaultPointCount();
    ASSERT_GT(faultPoints, 50);
    // The first stop spread over the whole update, the second over the rerun.
    const int kFirstStops = 9;
    const int secondStops[] = {1, 4, 17, 60, faultPoints / 2};
    for (int i = 0; i < kFirstStops && !HasFailure(); ++i) {
        const int first = 1 + (faultPoints - 1) * i / (kFirstStops - 1);
        for (int second : secondStops) {
            SCOPED_TRACE("stopped at change " + std::to_string(first) + ", then at change " +
                         std::to_string(second) + " of the rerun");
            ExpectSameEnd(expected, {first, second});
            if (HasFailure())
                break;
        }
    }
}

// A power cut at each change in turn: the journal keeps what it forced to
// the disk and loses part of the rest, while every change to the disk and the
// registry stays. Then the update runs to its end; where the cut tore an
// "order" record (a category's order file, kept whole in the journal), the
// rerun is stopped once more before it runs to its end.
TEST_P(FaultSweepTest, AnUpdateCutByAPowerLossAndRunAgainLosesNothing) {
#if !defined(_WIN64)
    GTEST_SKIP() << "hundreds of processes: the emulated 32-bit Wine takes about 50 s for each";
#endif
    const int faultPoints = FaultPointCount();
    ASSERT_GT(faultPoints, 50);
    const PowerCut cuts[] = {PowerCut::ToLastCommit, PowerCut::ToEarlierRecord,
                             PowerCut::IntoARecord};
    std::vector<int> tornOrders;
    for (int k = 1; k <= faultPoints && !HasFailure(); ++k) {
        const PowerCut cut = cuts[k % 3];
        SCOPED_TRACE("power cut " + std::to_string(static_cast<int>(cut)) + " at change " +
                     std::to_string(k) + " of " + std::to_string(faultPoints));
        std::string lost;
        std::string cutRecord;
        StateAfter({k}, lost, cut, &cutRecord);
        EXPECT_EQ("", lost) << "files lost, or written outside";
        if (cut == PowerCut::IntoARecord && cutRecord == "order")
            tornOrders.push_back(k);
    }
    ASSERT_FALSE(tornOrders.empty()) << "no cut tore an order record";
    for (int second : {1, 9, 40}) {
        SCOPED_TRACE("an order record torn at change " + std::to_string(tornOrders.front()) +
                     ", then stopped at change " + std::to_string(second) + " of the rerun");
        std::string lost;
        StateAfter({tornOrders.front(), second}, lost, PowerCut::IntoARecord);
        EXPECT_EQ("", lost) << "files lost, or written outside";
    }
}

// Memory that runs out anywhere in the update: the first allocations one by
// one, then a sample spread over the whole run (its seed printed, and taken
// from LB_SWEEP_SEED when set), each refused alone and from there on. The run
// ends with the host alive; a rerun with memory to spare must then give the
// uninterrupted run's end state, with nothing lost and nothing outside.
TEST_P(FaultSweepTest, AnUpdateOutOfMemoryAnywhereAndRunAgainEndsAsOneUninterruptedRun) {
#if !defined(_WIN64)
    GTEST_SKIP() << "hundreds of processes: the emulated 32-bit Wine takes about 50 s for each";
#endif
    if (GetParam().longest)
        GTEST_SKIP() << "the new folder and the earlier folder are the layouts swept";
    std::string lost;
    const EndState expected = StateAfter({}, lost);
    ASSERT_EQ("", lost);
    const long allocations = AllocationCount();
    ASSERT_GT(allocations, 1000) << "the sweep saw too few allocations";
    const unsigned seed = SweepSeed();
    std::printf("out-of-memory sweep over %ld allocations, seed %u (LB_SWEEP_SEED)\n", allocations,
                seed);
    std::fflush(stdout);
    std::mt19937 random(seed);
    std::vector<long> points;
    const long kFirst = 12;
    // LB_SWEEP_SPREAD: more points for a deeper sweep by hand.
    const char* spreadText = std::getenv("LB_SWEEP_SPREAD");
    int spread = spreadText != nullptr ? std::atoi(spreadText) : 10;
    for (long at = 1; at <= kFirst && at <= allocations; ++at)
        points.push_back(at);
    // LB_SWEEP_AT: the one allocation a failure named, to see it again.
    if (const char* only = std::getenv("LB_SWEEP_AT")) {
        points.assign(1, std::atol(only));
        spread = 0;
    }
    // One point in each of `spread` equal stretches of the run.
    for (int i = 0; i < spread; ++i) {
        const long from = kFirst + 1 + (allocations - kFirst) * i / spread;
        const long to = kFirst + (allocations - kFirst) * (i + 1) / spread;
        points.push_back(from + static_cast<long>(random() % static_cast<unsigned>(to - from + 1)));
    }
    for (const long at : points) {
        for (const bool sticky : {false, true}) {
            SCOPED_TRACE(std::string(sticky ? "every allocation from " : "only allocation ") +
                         std::to_string(at) + " of " + std::to_string(allocations) +
                         " refused, seed " + std::to_string(seed));
            std::string lostNow;
            const EndState actual = StateAfter({}, lostNow, PowerCut::None, nullptr, nullptr,
                                               nullptr, Refusal{at, sticky});
            EXPECT_EQ("", lostNow) << "files lost, or written outside";
            EXPECT_EQ("", EndStateDifferences(expected, actual, 40, "after one run",
                                              "after running out of memory"))
                << "the end state differs from an uninterrupted run's";
            if (HasFailure())
                return;
        }
    }
}

// A journal record or an order file that cannot be written (a full disk)
// stops the run where it is, with one log line; a title's metadata.txt that
// cannot be written fails that title alone, which stays in the earlier
// catalogue, and the run goes on. Either way the next run ends as one
// uninterrupted run would. The emulated 32-bit lane, where each process
// takes about 50 s, runs a journal record in the middle of the update pass
// and the metadata.txt of every title, in a new library folder only
// (tests/wine/CMakeLists.txt).
TEST_P(FaultSweepTest, AWriteThatFailsStopsTheRunOrItsTitleAndTheNextRunFinishesIt) {
    std::string lost;
    const EndState expected = StateAfter({}, lost);
    ASSERT_EQ("", lost);
    const char kJournalLine[] = "The update journal could not be written";
    const char kMetadataLine[] = "metadata.txt could not be written whole";
    const char kOrderFileLine[] = "A category's order file could not be written";
    // The journal's first record, a title's first, records in the middle of
    // the update pass and near its end; the metadata.txt of every title
    // built; the first order file the positions pass writes.
    const WriteFault faults[] = {
        {"LB_FAIL_APPEND_AT", "1", kJournalLine, true},
        {"LB_FAIL_APPEND_AT", "2", kJournalLine, true},
        {"LB_FAIL_APPEND_AT", "5", kJournalLine, true},
        {"LB_FAIL_APPEND_AT", "9", kJournalLine, true},
        {"LB_FAIL_WRITES_TO", "\\staging\\", kMetadataLine, false},
        {"LB_FAIL_WRITES_TO", "metadata.new", kOrderFileLine, true},
    };
    for (const WriteFault& fault : faults) {
#if !defined(_WIN64)
        if (&fault != &faults[2] && &fault != &faults[4])
            continue;
#endif
        // No title of the longest library folder gets as far as its
        // metadata.txt or its category folder: only the journal's records
        // are written there.
        if (GetParam().longest && std::string(fault.variable) == "LB_FAIL_WRITES_TO")
            continue;
        SCOPED_TRACE(std::string(fault.variable) + "=" + fault.value);
        std::string failedRunLog;
        const EndState actual =
            StateAfter({}, lost, PowerCut::None, nullptr, &fault, &failedRunLog);
        EXPECT_NE(std::string::npos, failedRunLog.find(fault.logText)) << failedRunLog;
        EXPECT_EQ(fault.stops, failedRunLog.find("Done.") == std::string::npos) << failedRunLog;
        if (!fault.stops) {
            EXPECT_EQ(std::string::npos, failedRunLog.find("Success - ")) << failedRunLog;
        }
        EXPECT_EQ("", lost) << "files lost, or written outside";
        EXPECT_EQ("", EndStateDifferences(expected, actual, 40, "after one run", "after the stop"));
    }
}

// Two titles that cannot be carried over in one run, each left for the next:
// Pinball's filing fails part-way (the rename of the staged title is refused,
// and the move file by file stops at a file another program holds: the file
// layer refuses both, LB_FAIL_FOLDER_RENAMES_OF and LB_FAIL_FILE_MOVES_FROM),
// and Bumper's movie cannot be read (access denied, LB_DENY_ACCESS_TO). Both
// fail and keep their keys: Pinball half filed as a kill would leave it,
// Bumper with its movie where it was. The next run finishes Pinball's filing
// under the name it was given and carries Bumper over, and ends as one
// uninterrupted run.
TEST_P(FaultSweepTest, TitlesThatFailPartWayOrCannotBeReadAreLeftForTheNextRun) {
    if (GetParam().overlay || GetParam().longest)
        GTEST_SKIP() << "the faults are the same in every layout: one is run";
    const EndState expected = UninterruptedEnd();
    OwnRun run(*this);
    ASSERT_TRUE(run.seeded);
    const std::string bumperMovie = "Old\\Content\\Zylmedia\\Bumper\\bumper.vng";
    ASSERT_TRUE(run.root.Exists(bumperMovie));
    {
        const ScopedVariable renames(kFolderRenameFault, "\\staging\\Pinball");
        const ScopedVariable held("LB_FAIL_FILE_MOVES_FROM",
                                  "\\staging\\Pinball\\zylmedia\\pinball.vng");
        const ScopedVariable denied("LB_DENY_ACCESS_TO", "\\Bumper\\bumper.vng");
        ASSERT_EQ(0u, RunChild(0));
    }
    const std::string log = run.Log();
    EXPECT_NE(std::string::npos, log.find("Failure - [Sports: Pinball]")) << log;
    EXPECT_NE(std::string::npos, log.find("could not be filed in the library")) << log;
    EXPECT_NE(std::string::npos, log.find("Failure - [Sports: Bumper]")) << log;
    EXPECT_NE(std::string::npos, log.find("bumper.vng could not be read: access denied")) << log;
    const std::string titles = "Software\\Tessarine\\LudoBox\\content\\categories\\c2\\movies\\";
    EXPECT_TRUE(run.sandbox.KeyExists(titles + "t3")) << log;
    EXPECT_TRUE(run.sandbox.KeyExists(titles + "t4")) << log;
    EXPECT_TRUE(run.root.Exists(bumperMovie));
    EXPECT_TRUE(run.root.Exists(run.library + "staging\\Pinball\\zylmedia\\pinball.vng"));
    EXPECT_TRUE(run.root.Exists(run.library + "content\\Sports\\Pinball"))
        << "half filed, as a kill leaves it";

    ASSERT_EQ(0u, RunChild(0));

    EXPECT_FALSE(run.sandbox.KeyExists(titles + "t3"));
    EXPECT_FALSE(run.sandbox.KeyExists(titles + "t4"));
    EXPECT_FALSE(run.root.Exists(run.library + "content\\Sports\\Pinball #2"));
    run.ExpectEnd(expected, "after two");
}

// A run stopped in its rescue (a user file another program holds), then run
// again while the earlier folder cannot be told about (access denied): that
// run stops before it changes anything, the console record and the journal
// stay, and the user's files are looked for again by the run after it,
// which ends as one uninterrupted run.
TEST_P(FaultSweepTest, AnEarlierFolderThatCannotBeToldAboutStopsEvenTheRescue) {
    if (GetParam().overlay || GetParam().longest)
        GTEST_SKIP() << "the rescue moves user files only into a new folder";
    const EndState expected = UninterruptedEnd();
    OwnRun run(*this);
    ASSERT_TRUE(run.seeded);
    {
        const ScopedVariable held("LB_FAIL_FILE_MOVES_FROM", "\\Old\\saves\\slot1.sav");
        ASSERT_EQ(0u, RunChild(0));
    }
    ASSERT_NE(std::string::npos, run.Log().find("A user file could not be moved")) << run.Log();
    ASSERT_FALSE(run.sandbox.KeyExists("Software\\Tessarine\\LudoBox")) << run.Log();
    {
        const ScopedVariable denied("LB_DENY_ACCESS_TO", "\\Old");
        ASSERT_EQ(0u, RunChild(0));
    }
    const std::string log = run.Log();
    EXPECT_NE(std::string::npos, log.find("The earlier version's folder cannot be reached: "))
        << log;
    EXPECT_NE(std::string::npos, log.find("(access denied)")) << log;
    std::string recorded;
    EXPECT_TRUE(
        run.sandbox.DefaultValue("Software\\Tessarine\\Vantor\\location\\Console", recorded));
    EXPECT_EQ(Console(run.root), recorded);
    EXPECT_TRUE(run.root.Exists(run.library + "Update$journal.txt"));
    EXPECT_TRUE(run.root.Exists("Old\\saves\\slot1.sav"));

    ASSERT_EQ(0u, RunChild(0));

    run.ExpectEnd(expected, "after three");
}

// A title folder that cannot be renamed whole is filed file by file. Windows
// refuses that rename while another program holds a file in the folder open,
// but Wine renames it all the same: the file layer refuses it here
// (LB_FAIL_FOLDER_RENAMES_OF), for one title and then for every title. The
// run ends as one whose renames all worked, with more changes to the disk.
// Where a path of the title would not fit below its filing name, the title
// is never renamed whole, and ends as the move file by file leaves it.
TEST_P(FaultSweepTest, ATitleFolderThatCannotBeRenamedIsFiledFileByFile) {
#if !defined(_WIN64)
    GTEST_SKIP() << "a process per case: the emulated 32-bit Wine takes about 50 s for each";
#endif
    const EndState expected = UninterruptedEnd();
    const int renamedWhole = FaultPointCount();
    std::string lost;
    for (const char* refused : {"\\staging\\Pinball", "\\staging\\"}) {
        SCOPED_TRACE(std::string("folder renames refused for ") + refused);
        int fileByFile = 0;
        EndState actual;
        {
            const ScopedVariable refusal(kFolderRenameFault, refused);
            actual = StateAfter({}, lost);
            fileByFile = FaultPointCount();
        }
        // In the longest library folder no title's paths all fit below its
        // filing name: each goes file by file anyway, and the ends are equal.
        if (GetParam().longest)
            EXPECT_EQ(fileByFile, renamedWhole) << "a title was renamed beyond the longest path";
        else
            EXPECT_GT(fileByFile, renamedWhole) << "no title was filed file by file";
        EXPECT_EQ("", lost) << "files lost, or written outside";
        EXPECT_EQ("", EndStateDifferences(expected, actual, 40, "renamed whole", "file by file"));
    }
}

// The filing file by file stopped at a sample of the changes (every third,
// from a start the seed picks: LB_SWEEP_SEED repeats a run), then run again
// with the renames still refused: the end is that of one uninterrupted run.
TEST_P(FaultSweepTest, AFilingFileByFileStoppedAnywhereAndRunAgainEndsAsOneUninterruptedRun) {
#if !defined(_WIN64)
    GTEST_SKIP() << "hundreds of processes: the emulated 32-bit Wine takes about 50 s for each";
#endif
    if (GetParam().overlay || GetParam().longest)
        GTEST_SKIP() << "the filing is the same in every layout: one is swept";
    const EndState expected = UninterruptedEnd();
    const ScopedVariable refusal(kFolderRenameFault, "\\staging\\");
    const int faultPoints = FaultPointCount();
    const unsigned seed = SweepSeed();
    std::printf(
        "filing file by file, stopped at every third of %d changes, seed %u "
        "(LB_SWEEP_SEED)\n",
        faultPoints, seed);
    std::fflush(stdout);
    const int kStride = 3;
    for (int k = 1 + static_cast<int>(seed % kStride); k <= faultPoints && !HasFailure();
         k += kStride) {
        SCOPED_TRACE("stopped at change " + std::to_string(k) + " of " +
                     std::to_string(faultPoints) + ", seed " + std::to_string(seed));
        ExpectSameEnd(expected, {k});
    }
}

INSTANTIATE_TEST_SUITE_P(Layouts, FaultSweepTest,
                         testing::Values(SweepLayout{"IntoANewFolder", false, false},
                                         SweepLayout{"OverTheEarlierFolder", true, false},
                                         SweepLayout{"IntoTheLongestFolder", false, true}),
                         [](const testing::TestParamInfo<SweepLayout>& info) {
                             return std::string(info.param.what);
                         });

// A library of 50 titles in five categories, installed over the earlier
// folder, with unused files, a file no title names, a user file and the
// obsolete files; seeded fresh in a registry of its own.
struct LargeLibraryRun {
    RegistrySandbox sandbox;
    TempFolder root;
    FileHashes before;
    bool Seed() {
        EarlierLibrary earlier(root.PathOf("Old\\"));
        int number = 0;
        for (int c = 1; c <= 5; ++c) {
            earlier.Category("Category " + std::to_string(c));
            for (int t = 1; t <= 10; ++t) {
                const std::string name = "Title " + std::to_string(++number);
                const std::string folder = "xyz://site/titles/t" + std::to_string(number) + "/";
                earlier.Title(name, folder + "movie.vng")
                    .Position(t)
                    .With(folder + "data/part.bin");
                if (number % 3 == 0)
                    earlier.Unused("notes.txt");
            }
        }
        earlier.UserFile("mine.txt").ObsoleteFiles();
        if (!earlier.Write() || !RecordLibraryFolder(root.PathOf("Old\\")))
            return false;
        root.WriteBytes("Old\\Content\\Zylmedia\\stray.bin", "named by no title");
        before = FileHashesBelow(root.Path());
        return true;
    }
    // What of the earlier files is nowhere now: neither unused nor obsolete.
    std::string Lost() const {
        std::set<std::uint64_t> now;
        for (const auto& file : FileHashesBelow(root.Path()))
            now.insert(file.second);
        std::string lost;
        for (const auto& file : before) {
            const std::string lower = Lower(file.first);
            if (now.count(file.second) == 0 && lower.find("notes.txt") == std::string::npos &&
                lower.find("stray.bin") == std::string::npos && !IsObsolete(lower.substr(4)))
                lost += " " + file.first;
        }
        return lost;
    }
    EndState End() const { return ReadEndState(root.Path(), "Old\\UpgradeLog.txt"); }
};

// A larger library installed over the earlier folder, run out of memory
// late in its walk (a sample around its 39th title of 50, each allocation
// refused alone and from there on), then run again: the end is one
// uninterrupted run's, what no title names in the earlier media folder gone
// with it, and no file is lost.
TEST(LargeLibraryFaultSweepTest, AnUpdateOutOfMemoryLateInItsWalkEndsAsOneUninterruptedRun) {
#if !defined(_WIN64)
    GTEST_SKIP() << "a process per case: the emulated 32-bit Wine takes about 50 s for each";
#endif
    EndState expected;
    long allocations = 0;
    {
        LargeLibraryRun run;
        ASSERT_TRUE(run.Seed());
        ASSERT_EQ(0u, RunChild(0, std::string(), std::string(), Refusal{0, false},
                               run.root.PathOf("allocations.txt")));
        allocations = std::atol(run.root.ReadBytes("allocations.txt").c_str());
        DeleteFileA(run.root.PathOf("allocations.txt").c_str());
        ASSERT_FALSE(run.root.Exists("Old\\Content\\Zylmedia\\stray.bin"));
        expected = run.End();
    }
    ASSERT_GT(allocations, 1000);
    const unsigned seed = SweepSeed();
    std::printf("out of memory late in a walk of 50 titles, seed %u (LB_SWEEP_SEED)\n", seed);
    std::fflush(stdout);
    std::minstd_rand random(seed);
    // One point in each of `spread` equal stretches from 74 % to 82 % of the
    // run; LB_SWEEP_SPREAD gives more, LB_SWEEP_AT one.
    const char* spreadText = std::getenv("LB_SWEEP_SPREAD");
    const int spread = spreadText != nullptr ? std::atoi(spreadText) : 4;
    const long first = allocations * 74 / 100;
    const long stretch = std::max(1L, allocations * 8 / 100 / spread);
    for (int i = 0; i < spread && !testing::Test::HasFailure(); ++i) {
        long at =
            first + stretch * i + static_cast<long>(random() % static_cast<unsigned>(stretch));
        if (const char* only = std::getenv("LB_SWEEP_AT")) {
            at = std::atol(only);
            i = spread;
        }
        for (const bool sticky : {false, true}) {
            SCOPED_TRACE(std::string(sticky ? "every allocation from " : "only allocation ") +
                         std::to_string(at) + " of " + std::to_string(allocations) + ", seed " +
                         std::to_string(seed));
            LargeLibraryRun run;
            ASSERT_TRUE(run.Seed());
            ASSERT_EQ(0u, RunChild(0, std::string(), std::string(), Refusal{at, sticky}));
            ASSERT_EQ(0u, RunChild(0));
            EXPECT_EQ("", run.Lost()) << "files lost";
            EXPECT_EQ("", EndStateDifferences(expected, run.End(), 40, "one run",
                                              "out of memory, then run again"));
        }
    }
}

// A library on another volume (LB_SMALL_VOLUME, made by
// tools/with-test-volumes.sh): the earlier folder on C:, the library folder
// on the small volume, so that every title's files and every user file cross
// to another volume.
struct AcrossVolumes {
    RegistrySandbox sandbox;
    TempFolder home;
    TempFolder away;
    FileHashes before;  // the earlier folder's files as seeded
    explicit AcrossVolumes(const char* volume) : away(volume) {}

    bool Seed() {
        EarlierLibrary earlier(home.PathOf("Old\\"));
        earlier.Category("Sports")
            .Title("Pinball", "xyz://site/games/pinball.vng")
            .With("xyz://site/games/pinball/table.bin");
        earlier.Category("Puzzles").Title("Tiles", "xyz://site/puzzles/tiles.vng");
        earlier.UserFile("notes.txt").UserFile("saves\\slot1.sav");
        if (!earlier.Write() || !RecordLibraryFolder(away.PathOf("New\\")))
            return false;
        away.MakeSubfolder("New\\saves");
        before = FileHashesBelow(home.PathOf("Old\\"));
        return true;
    }

    // After the runs: every file of the earlier version that is not obsolete
    // is whole in the library, no part of a copy is left, the earlier folder
    // is retired and the journal is gone.
    void ExpectEveryFileWholeInTheLibrary() const {
        const FileHashes after = FileHashesBelow(away.PathOf("New\\"));
        std::multiset<std::uint64_t> arrived;
        for (const auto& file : after) {
            arrived.insert(file.second);
            EXPECT_EQ(std::string::npos, file.first.find(".lbpart")) << file.first;
        }
        std::multiset<std::uint64_t> expected;
        for (const auto& file : before) {
            if (!IsObsolete(file.first))
                expected.insert(file.second);
        }
        for (const auto& file : before) {
            if (IsObsolete(file.first))
                continue;
            EXPECT_LE(expected.count(file.second), arrived.count(file.second))
                << "not whole in the library: " << file.first;
        }
        EXPECT_FALSE(home.Exists("Old")) << away.ReadBytes("New\\UpgradeLog.txt");
        EXPECT_FALSE(away.Exists("New\\Update$journal.txt"));
    }
};

// The update killed at each change it makes, the copies across the volume
// among them, and run again, files every title with every file whole and
// rescues every user file; no part of a copy is left.
TEST(KillOnTestVolumes, AnUpdateAcrossVolumesKilledAnywhereEndsWhole) {
    const char* volume = std::getenv("LB_SMALL_VOLUME");
    if (volume == nullptr)
        GTEST_SKIP() << "needs the drives of tools/with-test-volumes.sh";
    int faultPoints = 0;
    {
        AcrossVolumes run(volume);
        ASSERT_TRUE(run.Seed());
        ASSERT_EQ(0u, RunChild(0, run.home.PathOf("count.txt")));
        faultPoints = std::atoi(run.home.ReadBytes("count.txt").c_str());
        ASSERT_GT(faultPoints, 20);
    }
    // Every third change, from a start the seed picks (LB_KILL_SEED repeats
    // a run): the sweep stays within seconds, and runs over every change in
    // turn.
    const unsigned seed = SeedFrom("LB_KILL_SEED");
    std::printf("kill sweep across volumes: seed %u (LB_KILL_SEED)\n", seed);
    const int kStride = 3;
    for (int k = 1 + static_cast<int>(seed % kStride);
         k <= faultPoints && !testing::Test::HasFailure(); k += kStride) {
        SCOPED_TRACE("killed at change " + std::to_string(k) + " of " +
                     std::to_string(faultPoints));
        AcrossVolumes run(volume);
        ASSERT_TRUE(run.Seed());
        const DWORD first = RunChild(k);
        ASSERT_TRUE(first == kFaultExitCode || first == 0) << ExitCodeText(first);
        ASSERT_EQ(0u, RunChild(0));
        run.ExpectEveryFileWholeInTheLibrary();
    }
}

// Killed inside a move across volumes: before the copy, with the copy beside
// the target cut short, or with both copies whole before the source goes
// (core/win32/FileFaults.h, LB_FAULT_IN_COPY), then run again: every file is
// whole in the library and no part of a copy is taken for the file. The
// 64-bit lane kills at each step of the first five moves, the emulated 32-bit
// lane at one of them, which the seed picks (LB_KILL_SEED repeats it).
TEST(KillOnTestVolumes, AnUpdateKilledInsideAMoveAcrossVolumesEndsWhole) {
    const char* volume = std::getenv("LB_SMALL_VOLUME");
    if (volume == nullptr)
        GTEST_SKIP() << "needs the drives of tools/with-test-volumes.sh";
    // The library's two titles and two user files make five moves across.
    const int kSteps = 5 * 3;
    const unsigned seed = SeedFrom("LB_KILL_SEED");
#if defined(_WIN64)
    const int first = 1, last = kSteps;
#else
    const int first = 1 + static_cast<int>(seed % kSteps), last = first;
#endif
    std::printf("killed inside moves across volumes, steps %d to %d: seed %u (LB_KILL_SEED)\n",
                first, last, seed);
    std::fflush(stdout);
    for (int step = first; step <= last && !testing::Test::HasFailure(); ++step) {
        SCOPED_TRACE("killed at step " + std::to_string(step) + " of the moves across volumes");
        AcrossVolumes run(volume);
        ASSERT_TRUE(run.Seed());
        {
            const ScopedVariable kill("LB_FAULT_IN_COPY", std::to_string(step).c_str());
            const DWORD code = RunChild(0);
            ASSERT_EQ(kFaultExitCode, code) << ExitCodeText(code);
        }
        ASSERT_EQ(0u, RunChild(0));
        run.ExpectEveryFileWholeInTheLibrary();
    }
}

}  // namespace
