// seed_library: the demo's sample library of the earlier version.
//
//   seed_library seed          writes the catalogue to the current user's
//                              registry and the files to the console folder
//   seed_library export DIR    writes DIR\earlier-library.reg (for regedit)
//                              and the console folder's files below DIR\console
#include <cstdio>
#include <cstring>
#include <string>

#include "hosts/seed/SampleLibrary.h"

namespace {

int Usage() {
    std::fprintf(stderr, "usage: seed_library seed\n       seed_library export DIR\n");
    return 2;
}

int Seed() {
    if (!SampleLibrary().Write()) {
        std::fprintf(stderr, "seed_library: cannot write the sample library\n");
        return 1;
    }
    std::printf("seed_library: the earlier library is in %s and the registry\n",
                kSampleConsoleFolder);
    return 0;
}

int Export(std::string folder) {
    if (folder.empty() || folder.back() != '\\')
        folder += '\\';
    const EarlierLibrary sample = SampleLibrary();
    if (!sample.WriteFilesTo(folder + "console\\") ||
        !WriteFileMakingFolders(folder + "earlier-library.reg", sample.RegistryFileText())) {
        std::fprintf(stderr, "seed_library: cannot export to %s\n", folder.c_str());
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], "seed") == 0)
        return Seed();
    if (argc == 3 && std::strcmp(argv[1], "export") == 0)
        return Export(argv[2]);
    return Usage();
}
