// DoInstall of the built LbInstaller.dll over generated libraries of the
// earlier version, its registry and file-system calls and its message pumps
// watched through its import table (the benchmark's counters): in no phase,
// from the title count to the end of the rescue, does it make more calls
// between two pumps than the median title's step makes. These are counts,
// not times: they are the same on a busy machine and a quiet one.
#include <gtest/gtest.h>

#include <windows.h>

#include <ostream>
#include <string>
#include <vector>

#include "bench/wine/CallCounter.h"
#include "bench/wine/PumpWatch.h"
#include "hosts/setup/SetupBlock.h"
#include "ludobox/LbInstaller.h"
#include "tests/wine/support/EarlierLibrary.h"
#include "tests/wine/support/LogLines.h"
#include "tests/wine/support/RegistrySandbox.h"
#include "tests/wine/support/SetupWindow.h"
#include "tests/wine/support/TempFolder.h"

namespace {

const int kFilesPerTitle = 10;
// A default category that the catalogue below does not list, left in the new
// library: the trim removes it, with this many files.
const char kTrimmedCategory[] = "Library\\content\\Puzzles\\";
const int kTrimmedFiles = 300;

struct LibraryCase {
    const char* name;
    int categories;
    int titlesPerCategory;
    int largeTitleFiles;  // a title of its own with that many files; 0 for none
    bool trim;            // a listed default category, and a trimmed one on disk
    // The phases long enough that they would go past the bound without a pump.
    std::vector<int> longPhases;
};

void PrintTo(const LibraryCase& libraryCase, std::ostream* out) {
    *out << libraryCase.name;
}

class PumpBoundTest : public testing::TestWithParam<LibraryCase> {
protected:
    static void SetUpTestSuite() {
        module = LoadLibraryA("LbInstaller.dll");
        if (module == nullptr)
            return;
        doInstall = reinterpret_cast<LbDoInstallFunction>(
            reinterpret_cast<void*>(GetProcAddress(module, "DoInstall")));
        watched = InstallCallCounter(module) && InstallPumpWatch(module);
    }
    static void TearDownTestSuite() {
        // The import table stays pointed at the counters: the module stays
        // loaded until the process ends.
        doInstall = nullptr;
    }
    void SetUp() override {
        ASSERT_NE(module, nullptr) << "LbInstaller.dll is not next to the test";
        ASSERT_NE(doInstall, nullptr) << "no export DoInstall";
        ASSERT_TRUE(watched) << "the DLL's imports cannot be watched";
    }

    // The generated library, the library folder it goes to, and what the
    // new library already holds. Returns the number of titles.
    int Seed(const LibraryCase& library) {
        EarlierLibrary earlier = GeneratedLibrary(temp.PathOf("Old\\"), library.categories,
                                                  library.titlesPerCategory, kFilesPerTitle);
        int titles = library.categories * library.titlesPerCategory;
        if (library.largeTitleFiles > 0) {
            earlier.Category("Large").Title("Large Title", "xyz://site/large/movie.vng");
            for (int f = 1; f < library.largeTitleFiles; ++f)
                earlier.With("xyz://site/large/data/part" + std::to_string(f) + ".bin");
            ++titles;
        }
        if (library.trim) {
            earlier.Category("Sports").Title("Pinball", "xyz://site/sports/pinball.vng");
            ++titles;
            for (int f = 0; f < kTrimmedFiles; ++f)
                temp.WriteBytes(std::string(kTrimmedCategory) + "Old Title\\zylmedia\\file" +
                                    std::to_string(f) + ".bin",
                                "x");
        }
        earlier.UserFile("saves\\slot1.sav").ObsoleteFiles();
        EXPECT_TRUE(earlier.Write());
        return titles;
    }

    static HMODULE module;
    static LbDoInstallFunction doInstall;
    static bool watched;

    RegistrySandbox sandbox;
    TempFolder temp;
    SetupWindow setup{100, 100, 640, 480};
};

HMODULE PumpBoundTest::module = nullptr;
LbDoInstallFunction PumpBoundTest::doInstall = nullptr;
bool PumpBoundTest::watched = false;

TEST_P(PumpBoundTest, NoPhaseGoesLongerThanATitleStepWithoutAPump) {
    const LibraryCase& library = GetParam();
    const int titles = Seed(library);
    ASSERT_FALSE(HasFailure());
    SetupBlock block(64, 512);
    block.AddVariable("%MAINDIR%", temp.PathOf("Library"));
    block.AddVariable("%LBVERSION%", "2.0");
    block.SetWindow(setup.Handle());

    ResetCallCounts();
    ResetPumpWatch();
    EXPECT_EQ(doInstall(block.Params()), 0);
    EndPumpWatch();
    const PumpStretches seen = PumpWatchResult();

    ASSERT_EQ(CountLinesStartingWith(temp.PathOf("Library\\UpgradeLog.txt"), "Success - ["), titles)
        << "every title is filed";
    if (library.trim) {
        EXPECT_FALSE(temp.Exists(kTrimmedCategory)) << "the trim ran";
    }
    ASSERT_EQ(seen.titleCalls.size(), static_cast<size_t>(titles)) << "one report per title";
    const long long titleStep = MedianOf(seen.titleCalls);
    for (int phase = 0; phase < kPumpPhases; ++phase) {
        EXPECT_LE(seen.mostCalls[phase], titleStep)
            << PumpPhaseName(phase) << ": " << seen.calls[phase] << " calls, " << seen.pumps[phase]
            << " pumps; the median title step makes " << titleStep;
    }
    for (int phase : library.longPhases) {
        EXPECT_GT(seen.calls[phase], titleStep)
            << PumpPhaseName(phase) << " is no longer than a title's step";
    }
}

const int kCount = kPumpPhaseCount;
const int kTitles = kPhaseTitles + 1;
const int kPositions = kPhasePositions + 1;
const int kTrim = kPhaseTrim + 1;
const int kRescue = kPhaseRescue + 1;

INSTANTIATE_TEST_SUITE_P(
    Libraries, PumpBoundTest,
    testing::Values(
        LibraryCase{
            "TenCategories", 10, 20, 0, true, {kCount, kTitles, kPositions, kTrim, kRescue}},
        LibraryCase{"OneCategory", 1, 200, 0, false, {kCount, kTitles, kPositions, kRescue}},
        LibraryCase{"OneTitleOfManyFiles", 2, 5, 2000, false, {kTitles, kRescue}}),
    [](const testing::TestParamInfo<LibraryCase>& info) { return std::string(info.param.name); });

}  // namespace
