// Replays a fuzz target over every file of the corpus folders given on the
// command line, so that the native lane re-checks each kept input under the
// sanitizers. A property that fails aborts the run.
#include <dirent.h>
#include <sys/stat.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "core/ModuleObjects.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv);
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

bool ReadFile(const std::string& path, std::vector<uint8_t>& bytes) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr)
        return false;
    bytes.clear();
    uint8_t chunk[4096];
    size_t got = 0;
    while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) {
        bytes.insert(bytes.end(), chunk, chunk + got);
    }
    bool ok = std::ferror(file) == 0;
    std::fclose(file);
    return ok;
}

bool IsRegularFile(const std::string& path) {
    struct stat status;
    return stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

// Runs every regular file of the folder; the count of files run, -1 when
// the folder or one of its files cannot be read.
int ReplayFolder(const std::string& folder) {
    DIR* listing = opendir(folder.c_str());
    if (listing == nullptr)
        return -1;
    int count = 0;
    std::vector<uint8_t> bytes;
    while (dirent* entry = readdir(listing)) {
        std::string path = folder + "/" + entry->d_name;
        if (!IsRegularFile(path))
            continue;
        if (!ReadFile(path, bytes)) {
            closedir(listing);
            return -1;
        }
        static const uint8_t kNoBytes[1] = {0};
        LLVMFuzzerTestOneInput(bytes.empty() ? kNoBytes : bytes.data(), bytes.size());
        ++count;
    }
    closedir(listing);
    return count;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s CORPUS_FOLDER...\n", argv[0]);
        return 2;
    }
    LLVMFuzzerInitialize(&argc, &argv);
    int result = 0;
    for (int index = 1; index < argc; ++index) {
        int count = ReplayFolder(argv[index]);
        if (count <= 0) {
            std::fprintf(stderr, "%s: no readable inputs\n", argv[index]);
            result = 1;
        } else {
            std::printf("%s: %d inputs replayed\n", argv[index], count);
        }
    }
    StopModuleObjects();
    return result;
}
