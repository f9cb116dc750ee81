// update_bench: times UpdateLudobox of the built LbInstaller.dll on generated
// libraries of the earlier version (10 categories, 10 files per title), and
// the floor (UpdateFloor.h) on the same libraries, under the same Wine.
//
//   update_bench [--repeat R] [TITLES ...]      default: 100 1000 5000, R = 1
//
// Each run gets a freshly seeded library in a scratch folder and a scratch
// registry (HKEY_CURRENT_USER redirected); the fastest of R runs counts.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench/wine/BenchScratch.h"
#include "bench/wine/UpdateFloor.h"
#include "installer/Exports.h"
#include "tests/wine/support/Cleanup.h"
#include "tests/wine/support/EarlierLibrary.h"

namespace {

const int kCategories = 10;
const int kFilesPerTitle = 10;

struct Options {
    int repeat = 1;
    std::vector<int> sizes;
};

bool ParseOptions(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--repeat") == 0 && i + 1 < argc) {
            options.repeat = std::max(1, std::atoi(argv[++i]));
        } else if (std::atoi(argv[i]) >= kCategories) {
            options.sizes.push_back(std::atoi(argv[i]));
        } else {
            return false;
        }
    }
    if (options.sizes.empty())
        options.sizes = {100, 1000, 5000};
    return true;
}

double Seconds(LARGE_INTEGER from, LARGE_INTEGER to) {
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    return static_cast<double>(to.QuadPart - from.QuadPart) /
           static_cast<double>(frequency.QuadPart);
}

std::string Console() {
    return ScratchFolder() + "console\\";
}
std::string Library() {
    return ScratchFolder() + "library\\";
}

bool Seed(int titles) {
    RemoveFolderTree(ScratchFolder());
    ClearScratchRegistry();
    return GeneratedLibrary(Console(), kCategories, titles / kCategories, kFilesPerTitle).Write() &&
           RecordLibraryFolder(Library());
}

int CountSuccessLines(const std::string& path) {
    FILE* file = std::fopen(path.c_str(), "r");
    if (file == nullptr)
        return 0;
    int count = 0;
    char line[1024];
    while (std::fgets(line, sizeof line, file) != nullptr) {
        if (std::strncmp(line, "Success - [", 11) == 0)
            ++count;
    }
    std::fclose(file);
    return count;
}

// The fastest of `repeat` runs; negative when a run did not migrate every title.
template <class Run>
double Fastest(int titles, int repeat, Run run) {
    double best = -1;
    for (int r = 0; r < repeat; ++r) {
        if (!Seed(titles))
            return -1;
        LARGE_INTEGER start;
        LARGE_INTEGER end;
        QueryPerformanceCounter(&start);
        const int done = run();
        QueryPerformanceCounter(&end);
        if (done != titles) {
            std::fprintf(stderr, "update_bench: %d of %d titles\n", done, titles);
            return -1;
        }
        const double seconds = Seconds(start, end);
        best = best < 0 ? seconds : std::min(best, seconds);
    }
    return best;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!ParseOptions(argc, argv, options)) {
        std::fprintf(stderr, "usage: update_bench [--repeat R] [TITLES ...]\n");
        return 2;
    }
    HMODULE module = LoadLibraryA("LbInstaller.dll");
    auto update = module == nullptr
                      ? nullptr
                      : reinterpret_cast<UpdateLudoboxFunction>(
                            reinterpret_cast<void*>(GetProcAddress(module, "UpdateLudobox")));
    if (update == nullptr) {
        std::fprintf(stderr,
                     "update_bench: LbInstaller.dll with UpdateLudobox must sit beside me\n");
        return 1;
    }
    if (!StartScratchRegistry()) {
        std::fprintf(stderr, "update_bench: cannot redirect the registry\n");
        return 1;
    }
    std::printf("%8s %12s %12s %12s %12s %8s\n", "titles", "update s", "titles/s", "floor s",
                "floor t/s", "ratio");
    int status = 0;
    for (int titles : options.sizes) {
        titles -= titles % kCategories;
        const double updateSeconds = Fastest(titles, options.repeat, [&] {
            update(nullptr);
            return CountSuccessLines(Library() + "UpgradeLog.txt");
        });
        const double floorSeconds =
            Fastest(titles, options.repeat, [&] { return RunUpdateFloor(Console(), Library()); });
        if (updateSeconds <= 0 || floorSeconds <= 0) {
            status = 1;
            continue;
        }
        std::printf("%8d %12.2f %12.1f %12.2f %12.1f %8.2f\n", titles, updateSeconds,
                    titles / updateSeconds, floorSeconds, titles / floorSeconds,
                    updateSeconds / floorSeconds);
        std::fflush(stdout);
    }
    RemoveFolderTree(ScratchFolder());
    StopScratchRegistry();
    FreeLibrary(module);
    return status;
}
