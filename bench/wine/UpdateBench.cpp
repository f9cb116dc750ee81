// update_bench: times UpdateLudobox of the built LbInstaller.dll on generated
// libraries of the earlier version (10 files per title), and the fair floor
// (UpdateFloor.h) on the same libraries, under the same Wine; checks that both
// leave the same disk and registry; and counts the registry and file-system
// calls the DLL makes per title in each phase of the update (CallCounter.h).
// Then it runs DoInstall on the same libraries behind a setup window and
// tells how long that window went without answering, and how many calls the
// DLL made between two pumps of its messages (InstallBench.h).
//
//   update_bench [--repeat R] [--detail] [--install] [CASE ...]
//
// A case is TITLES (in 10 categories) or TITLES/CATEGORIES, either followed
// by +FILES for one more title, in a category of its own, with that many
// files; the default cases are 100, 1000, 5000, 2000/1 (one category of
// 2,000 titles) and 20+5000. Each run gets a freshly seeded library in a
// scratch folder and a scratch registry (HKEY_CURRENT_USER redirected); the
// update, the floor and the install take turns, and the fastest of R runs of
// each counts. --detail prints the calls per title of each imported function
// as well; --install runs DoInstall alone, for its table only.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench/wine/BenchScratch.h"
#include "bench/wine/CallCounter.h"
#include "bench/wine/InstallBench.h"
#include "bench/wine/PhysicalFloor.h"
#include "bench/wine/PumpWatch.h"
#include "bench/wine/Seconds.h"
#include "bench/wine/UpdateFloor.h"
#include "ludobox/LbInstaller.h"
#include "tests/wine/support/Cleanup.h"
#include "tests/wine/support/EarlierLibrary.h"
#include "tests/wine/support/EndState.h"
#include "tests/wine/support/LogLines.h"

namespace {

const int kDefaultCategories = 10;
const int kFilesPerTitle = 10;

struct Case {
    int titles;  // in the generated categories
    int categories;
    int largeTitleFiles;  // one more title with that many files; 0 for none
};

int TitlesOf(const Case& run) {
    return run.titles + (run.largeTitleFiles > 0 ? 1 : 0);
}

int CategoriesOf(const Case& run) {
    return run.categories + (run.largeTitleFiles > 0 ? 1 : 0);
}

struct Options {
    int repeat = 1;
    bool detail = false;
    bool installOnly = false;
    std::vector<Case> cases;
};

bool ParseCase(const char* text, Case& parsed) {
    parsed.titles = std::atoi(text);
    const char* slash = std::strchr(text, '/');
    parsed.categories = slash != nullptr ? std::atoi(slash + 1) : kDefaultCategories;
    const char* plus = std::strchr(text, '+');
    parsed.largeTitleFiles = plus != nullptr ? std::atoi(plus + 1) : 0;
    if (parsed.categories < 1 || parsed.titles < parsed.categories ||
        (plus != nullptr && parsed.largeTitleFiles < 1))
        return false;
    parsed.titles -= parsed.titles % parsed.categories;
    return true;
}

bool ParseOptions(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        Case parsed;
        if (std::strcmp(argv[i], "--repeat") == 0 && i + 1 < argc) {
            options.repeat = std::max(1, std::atoi(argv[++i]));
        } else if (std::strcmp(argv[i], "--detail") == 0) {
            options.detail = true;
        } else if (std::strcmp(argv[i], "--install") == 0) {
            options.installOnly = true;
        } else if (ParseCase(argv[i], parsed)) {
            options.cases.push_back(parsed);
        } else {
            return false;
        }
    }
    if (options.cases.empty())
        options.cases = {{100, 10, 0}, {1000, 10, 0}, {5000, 10, 0}, {2000, 1, 0}, {20, 10, 5000}};
    return true;
}

std::string Console() {
    return ScratchFolder() + "console\\";
}
std::string Library() {
    return ScratchFolder() + "library\\";
}

bool Seed(const Case& run) {
    RemoveFolderTree(ScratchFolder());
    ClearScratchRegistry();
    EarlierLibrary earlier =
        GeneratedLibrary(Console(), run.categories, run.titles / run.categories, kFilesPerTitle);
    if (run.largeTitleFiles > 0) {
        earlier.Category("Large").Title("Large Title", "xyz://site/large/movie.vng").Position(1);
        for (int f = 1; f < run.largeTitleFiles; ++f)
            earlier.With("xyz://site/large/data/part" + std::to_string(f) + ".bin");
    }
    return earlier.Write() && RecordLibraryFolder(Library());
}

int CountSuccessLines(const std::string& path) {
    return CountLinesStartingWith(path, "Success - [");
}

// The fastest runs of one contender: their time (negative until a run
// counted, or after one that did not file every title), the time of each
// phase in the fastest, and the end state of the first; with `readSeeded`,
// also the state of the world the first run began from.
struct Timing {
    double best = -1;
    double phases[kCallPhases] = {};
    EndState state;
    bool readSeeded = false;
    EndState seeded;
    bool failed = false;
};

// One run on a freshly seeded library.
template <class Run>
void TimeOneRun(const Case& run, bool first, Run body, Timing& timing) {
    if (timing.failed || !Seed(run)) {
        timing.failed = true;
        return;
    }
    if (first && timing.readSeeded)
        timing.seeded = ReadEndState(ScratchFolder());
    LARGE_INTEGER start;
    LARGE_INTEGER end;
    QueryPerformanceCounter(&start);
    double phases[kCallPhases] = {};
    const int done = body(phases);
    QueryPerformanceCounter(&end);
    if (done != TitlesOf(run)) {
        std::fprintf(stderr, "update_bench: %d of %d titles\n", done, TitlesOf(run));
        timing.failed = true;
        return;
    }
    if (first)
        timing.state = ReadEndState(ScratchFolder());
    const double seconds = SecondsBetween(start, end);
    if (timing.best < 0 || seconds < timing.best) {
        timing.best = seconds;
        std::copy(phases, phases + kCallPhases, timing.phases);
    }
}

struct Result {
    Case run;
    double updateSeconds;
    double floorSeconds;
    double updatePhases[kCallPhases];
    double floorPhases[kCallPhases];
    bool sameEndState;
    std::vector<CalledFunction> calls;       // of the update's last run
    std::vector<CalledFunction> floorCalls;  // of the floor's last run
    long long orderFileBytes;  // written by the positions pass, as the floor counts them
    InstallMeasure install;    // the fastest DoInstall
    PhysicalCalls physical;    // the least calls the end state needs
};

// The bytes of every order file the positions pass writes: the first write
// from the listing, then one write per title, each n names long.
long long OrderFileBytes(const Case& run) {
    const int perCategory = run.titles / run.categories;
    long long bytes = 0;
    for (int c = 0; c < run.categories; ++c) {
        long long line = 0;
        for (int t = 0; t < perCategory; ++t) {
            // "Title k", ", " between names; the first title of category c is
            // number c * perCategory + 1.
            line += 6 + static_cast<long long>(std::to_string(c * perCategory + t + 1).size());
            line += t > 0 ? 2 : 0;
        }
        bytes += (perCategory + 1) * (line + 2);
    }
    return bytes;
}

void PrintTimes(const Result& result) {
    const double perTitle = 1000.0 / TitlesOf(result.run);
    std::printf("%7d %5d %10.2f %10.2f %7.2f %12.2f %12.2f  %s\n", TitlesOf(result.run),
                CategoriesOf(result.run), result.updateSeconds, result.floorSeconds,
                result.updateSeconds / result.floorSeconds, result.updateSeconds * perTitle,
                result.floorSeconds * perTitle, result.sameEndState ? "same" : "DIFFERS");
    std::printf("%13s phases (s), update / floor:", "");
    for (int phase = 0; phase < kCallPhases; ++phase) {
        std::printf("  %s %.2f / %.2f", PhaseName(phase), result.updatePhases[phase],
                    result.floorPhases[phase]);
    }
    std::printf("\n");
    std::fflush(stdout);
}

// Which of a function's counts a row or table shows: its own calls, or
// those that served the update's journal.
enum class Counted { Own, Journal };

long long CallsIn(const CalledFunction& function, int phase, Counted counted) {
    return counted == Counted::Journal ? function.journalCalls[phase] : function.calls[phase];
}

unsigned long long TicksIn(const CalledFunction& function, int phase, Counted counted) {
    return counted == Counted::Journal ? function.journalTicks[phase] : function.ticks[phase];
}

long long KindTotal(const std::vector<CalledFunction>& calls, CallKind kind, int phase,
                    Counted counted) {
    long long total = 0;
    for (const CalledFunction& function : calls) {
        if (function.kind == kind)
            total += CallsIn(function, phase, counted);
    }
    return total;
}

const CallKind kRowKinds[] = {CallKind::Registry, CallKind::FileSystem, CallKind::StreamWrite};

// Calls of one kind in a phase, or in all phases for kCallPhases.
template <class PhaseCalls>
long long PhaseTotal(int phase, PhaseCalls callsIn) {
    long long total = 0;
    for (int p = 0; p < kCallPhases; ++p) {
        if (p == phase || phase == kCallPhases)
            total += callsIn(p);
    }
    return total;
}

// One row of calls per title: each phase, then all phases together.
void PrintCallRow(const char* who, const Result& result, const std::vector<CalledFunction>& calls,
                  Counted counted = Counted::Own) {
    std::printf("%7d %5d %-8s", TitlesOf(result.run), CategoriesOf(result.run), who);
    for (int phase = 0; phase <= kCallPhases; ++phase) {
        for (CallKind kind : kRowKinds) {
            const long long total =
                PhaseTotal(phase, [&](int p) { return KindTotal(calls, kind, p, counted); });
            std::printf(" %6.1f", static_cast<double>(total) / TitlesOf(result.run));
        }
    }
    std::printf("\n");
}

long long PhysicalCallsOf(const PhysicalCalls& physical, CallKind kind, int phase) {
    if (kind == CallKind::Registry)
        return physical.registry[phase];
    if (kind == CallKind::FileSystem)
        return physical.fileSystem[phase];
    return physical.writes[phase];
}

// The physical floor's calls per title, and the update's calls against them.
void PrintPhysicalRows(const Result& result) {
    std::printf("%7d %5d %-8s", TitlesOf(result.run), CategoriesOf(result.run), "physical");
    for (int phase = 0; phase <= kCallPhases; ++phase) {
        for (CallKind kind : kRowKinds) {
            const long long total =
                PhaseTotal(phase, [&](int p) { return PhysicalCallsOf(result.physical, kind, p); });
            std::printf(" %6.1f", static_cast<double>(total) / TitlesOf(result.run));
        }
    }
    std::printf("\n%7d %5d %-8s", TitlesOf(result.run), CategoriesOf(result.run), "ratio");
    for (int phase = 0; phase <= kCallPhases; ++phase) {
        for (CallKind kind : kRowKinds) {
            const long long least =
                PhaseTotal(phase, [&](int p) { return PhysicalCallsOf(result.physical, kind, p); });
            const long long made = PhaseTotal(
                phase, [&](int p) { return KindTotal(result.calls, kind, p, Counted::Own); });
            if (least > 0)
                std::printf(" %6.2f", static_cast<double>(made) / static_cast<double>(least));
            else
                std::printf(" %6s", made > 0 ? "inf" : "-");
        }
    }
    std::printf("\n");
}

void PrintCallDetail(const char* who, const Result& result,
                     const std::vector<CalledFunction>& calls, Counted counted = Counted::Own) {
    std::printf("\n%d titles in %d categories, calls per title of %s:\n", TitlesOf(result.run),
                CategoriesOf(result.run), who);
    std::printf("%-20s %-6s", "function", "kind");
    for (int phase = 0; phase < kCallPhases; ++phase)
        std::printf(" %10s %8s", PhaseName(phase), "Mtick");
    std::printf("\n");
    for (const CalledFunction& function : calls) {
        std::printf("%-20s %-6s", function.name.c_str(), KindName(function.kind));
        for (int phase = 0; phase < kCallPhases; ++phase) {
            std::printf(
                " %10.2f %8.1f",
                static_cast<double>(CallsIn(function, phase, counted)) / TitlesOf(result.run),
                static_cast<double>(TicksIn(function, phase, counted)) / 1e6);
        }
        std::printf("\n");
    }
}

// DoInstall's run, once: false when it did not file every title.
bool MeasureOneInstall(const Case& run, LbDoInstallFunction doInstall, InstallMeasure& measure) {
    if (!Seed(run) || !MeasureInstall(doInstall, Library(), measure))
        return false;
    const int done = CountSuccessLines(Library() + "UpgradeLog.txt");
    if (done != TitlesOf(run)) {
        std::fprintf(stderr, "update_bench: DoInstall filed %d of %d titles\n", done,
                     TitlesOf(run));
        return false;
    }
    return true;
}

void PrintPumps(const std::vector<Result>& results) {
    std::printf(
        "\nDoInstall behind a setup window: the most registry and file-system calls between\n"
        "two pumps of the setup program's messages (the journal's included), by phase,\n"
        "beside the calls of the median title step (report to report); and the longest\n"
        "time the setup window went without answering WM_NULL, sent from a second thread\n"
        "every 20 ms, with the phases it began and ended in, against the median title step,\n"
        "and how much of it the Wine server answered no one (it saves the whole registry\n"
        "to its file every 30 s, and every thread's registry and most file calls wait);\n"
        "then the longest such wait less the server's pauses, the DLL's own, its ratio,\n"
        "and the longest time between two pumps within it (in it, the DLL's thread itself);\n"
        "last, the longest time between two pumps as the DLL's thread saw it, its calls\n"
        "and the phase it ended in:\n");
    std::printf("%7s %5s %9s %6s", "titles", "cats", "install s", "step");
    for (int phase = 0; phase < kPumpPhases; ++phase)
        std::printf(" %9s", PumpPhaseName(phase));
    std::printf(" %8s %8s %-19s %6s %9s %8s %-10s %6s %8s %10s\n", "step ms", "gap ms",
                "gap phases", "ratio", "server ms", "own ms", "own phase", "own", "in it ms",
                "stretch ms");
    for (const Result& result : results) {
        const PumpStretches& stretches = result.install.stretches;
        const MessageProber::Gap& gap = result.install.longestGap;
        const double stepSeconds = MedianOf(stretches.titleSeconds);
        std::printf("%7d %5d %9.2f %6lld", TitlesOf(result.run), CategoriesOf(result.run),
                    result.install.seconds, MedianOf(stretches.titleCalls));
        for (int phase = 0; phase < kPumpPhases; ++phase)
            std::printf(" %9lld", stretches.mostCalls[phase]);
        const std::string phases =
            gap.startPhase == gap.endPhase
                ? PumpPhaseName(gap.endPhase)
                : std::string(PumpPhaseName(gap.startPhase)) + ".." + PumpPhaseName(gap.endPhase);
        const MessageProber::Gap& own = result.install.longestOwnGap;
        std::printf(" %8.1f %8.1f %-19s %6.1f %9.1f %8.1f %-10s %6.1f %8.1f %10.1f %lld %s\n",
                    stepSeconds * 1000, gap.seconds * 1000, phases.c_str(),
                    stepSeconds > 0 ? gap.seconds / stepSeconds : 0.0,
                    result.install.longestGapServerSeconds * 1000, own.seconds * 1000,
                    PumpPhaseName(own.endPhase), stepSeconds > 0 ? own.seconds / stepSeconds : 0.0,
                    result.install.ownGapStretchSeconds * 1000,
                    stretches.longestStretchSeconds * 1000, stretches.longestStretchCalls,
                    PumpPhaseName(stretches.longestStretchPhase));
    }
    std::printf("In the DLL's own longest wait, the longest time from one call to the next:\n");
    for (const Result& result : results) {
        const InstallMeasure& install = result.install;
        std::printf("%7d %5d %8.1f ms after %s\n", TitlesOf(result.run), CategoriesOf(result.run),
                    install.ownGapSlowestCallSeconds * 1000,
                    install.ownGapSlowestCall != nullptr ? install.ownGapSlowestCall : "no call");
    }
}

void PrintCalls(const std::vector<Result>& results, bool detail) {
    std::printf(
        "\nCalls per title of LbInstaller.dll (update) and of the floor, by phase (reg =\n"
        "advapi32 registry calls, fs = file-system calls of the C run-time and kernel32,\n"
        "write = buffered stream writes). The update's journal (its records, flushes\n"
        "and commits) is counted apart, on the row \"journal\". The row \"physical\" is the\n"
        "least the end state needs, counted from the world (PhysicalFloor.h), and \"ratio\"\n"
        "the update's calls against it:\n");
    std::printf("%7s %5s %-8s", "titles", "cats", "");
    for (int phase = 0; phase < kCallPhases; ++phase)
        std::printf(" %20s", PhaseName(phase));
    std::printf(" %20s\n", "all");
    std::printf("%22s", "");
    for (int phase = 0; phase <= kCallPhases; ++phase)
        std::printf(" %6s %6s %6s", "reg", "fs", "write");
    std::printf("\n");
    for (const Result& result : results) {
        PrintCallRow("update", result, result.calls);
        PrintCallRow("journal", result, result.calls, Counted::Journal);
        PrintCallRow("floor", result, result.floorCalls);
        PrintPhysicalRows(result);
    }
    if (!detail)
        return;
    for (const Result& result : results) {
        PrintCallDetail("the update", result, result.calls);
        PrintCallDetail("the update's journal", result, result.calls, Counted::Journal);
        PrintCallDetail("the floor", result, result.floorCalls);
    }
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!ParseOptions(argc, argv, options)) {
        std::fprintf(stderr,
                     "usage: update_bench [--repeat R] [--detail] [--install] "
                     "[TITLES[/CATEGORIES][+FILES] ...]\n");
        return 2;
    }
    HMODULE module = LoadLibraryA("LbInstaller.dll");
    auto updateLudobox =
        module == nullptr ? nullptr
                          : reinterpret_cast<LbUpdateLudoboxFunction>(
                                reinterpret_cast<void*>(GetProcAddress(module, "UpdateLudobox")));
    auto doInstall = module == nullptr
                         ? nullptr
                         : reinterpret_cast<LbDoInstallFunction>(
                               reinterpret_cast<void*>(GetProcAddress(module, "DoInstall")));
    if (updateLudobox == nullptr || doInstall == nullptr) {
        std::fprintf(stderr,
                     "update_bench: LbInstaller.dll with UpdateLudobox and DoInstall must sit "
                     "beside me\n");
        return 1;
    }
    if (!InstallCallCounter(module) || !CountCallsOfModule(GetModuleHandleA(nullptr)) ||
        !InstallPumpWatch(module)) {
        std::fprintf(stderr, "update_bench: cannot count the calls of LbInstaller.dll\n");
        return 1;
    }
    if (!StartScratchRegistry()) {
        std::fprintf(stderr, "update_bench: cannot redirect the registry\n");
        return 1;
    }
    if (!options.installOnly) {
        std::printf("UpdateLudobox against the fair floor, fastest of %d run(s):\n",
                    options.repeat);
        std::printf("%7s %5s %10s %10s %7s %12s %12s  %s\n", "titles", "cats", "update s",
                    "floor s", "ratio", "update ms/t", "floor ms/t", "end state");
    }
    int status = 0;
    std::vector<Result> results;
    for (const Case& run : options.cases) {
        Result result{run, 0, 0, {}, {}, false, {}, {}, OrderFileBytes(run), {}, {}};
        Timing update;
        update.readSeeded = true;
        Timing floor;
        bool installFailed = false;
        bool installMeasured = false;
        // The update, the floor and the install take turns, so that all meet
        // the same load of a shared machine.
        for (int r = 0; r < options.repeat; ++r) {
            if (!options.installOnly) {
                TimeOneRun(
                    run, r == 0,
                    [&](double* phases) {
                        ResetCallCounts();
                        updateLudobox(nullptr);
                        PhaseSeconds(phases);
                        result.calls = CallCounts();
                        return CountSuccessLines(Library() + "UpgradeLog.txt");
                    },
                    update);
                TimeOneRun(
                    run, r == 0,
                    [&](double* phases) {
                        ResetCallCounts();
                        const int filed = RunUpdateFloor(phases);
                        result.floorCalls = CallCounts();
                        return filed;
                    },
                    floor);
            }
            InstallMeasure install;
            if (installFailed || !MeasureOneInstall(run, doInstall, install)) {
                installFailed = true;
            } else if (!installMeasured || install.seconds < result.install.seconds) {
                result.install = install;
                installMeasured = true;
            }
        }
        if (update.failed || floor.failed || installFailed) {
            status = 1;
            continue;
        }
        if (options.installOnly) {
            results.push_back(result);
            continue;
        }
        result.updateSeconds = update.best;
        result.floorSeconds = floor.best;
        std::copy(update.phases, update.phases + kCallPhases, result.updatePhases);
        std::copy(floor.phases, floor.phases + kCallPhases, result.floorPhases);
        const EndState& updateState = update.state;
        const EndState& floorState = floor.state;
        result.sameEndState = updateState.Digest() == floorState.Digest();
        result.physical = CountPhysicalFloor(update.seeded, updateState, TitlesOf(run));
        PrintTimes(result);
        if (!result.sameEndState) {
            std::printf("%s", EndStateDifferences(updateState, floorState, 20, "after the update",
                                                  "after the floor")
                                  .c_str());
            status = 1;
        }
        results.push_back(result);
    }
    // Cost per title from the smallest to the largest case of 10 categories.
    const Result* smallest = nullptr;
    const Result* largest = nullptr;
    for (const Result& result : results) {
        if (result.run.categories != kDefaultCategories || result.run.largeTitleFiles > 0)
            continue;
        if (smallest == nullptr || result.run.titles < smallest->run.titles)
            smallest = &result;
        if (largest == nullptr || result.run.titles > largest->run.titles)
            largest = &result;
    }
    if (!options.installOnly && smallest != nullptr && largest != smallest) {
        std::printf("cost per title at %d titles / at %d titles: update %.2f, floor %.2f\n",
                    largest->run.titles, smallest->run.titles,
                    (largest->updateSeconds / largest->run.titles) /
                        (smallest->updateSeconds / smallest->run.titles),
                    (largest->floorSeconds / largest->run.titles) /
                        (smallest->floorSeconds / smallest->run.titles));
    }
    for (const Result& result : results) {
        if (!options.installOnly && result.run.categories == 1 && result.run.largeTitleFiles == 0) {
            std::printf(
                "one category of %d titles: the order file is written %d times, %.1f MB "
                "in all\n",
                result.run.titles, result.run.titles + 1,
                static_cast<double>(result.orderFileBytes) / 1e6);
        }
    }
    if (!options.installOnly)
        PrintCalls(results, options.detail);
    PrintPumps(results);
    RemoveFolderTree(ScratchFolder());
    StopScratchRegistry();
    FreeLibrary(module);
    return status;
}
