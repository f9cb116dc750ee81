/*
 * Compares two snapshots of the staging folder's subfolder names, one taken before a save and one
 * after, and prints the folders found only in the second. The comparison is by name alone, so a
 * folder present in both is skipped even if its files changed.
 */
#include "hosts/player/StagedTitles.h"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <vector>

#include "hosts/common/FolderEntries.h"

namespace {

// `relative` is empty or ends in a backslash, since the parts are joined as they stand: "sub\" and
// "a.bin" print as "sub\a.bin".
void PrintFiles(const std::string& folder, const std::string& relative) {
    for (const FolderEntry& entry : ListFolderEntries(folder + relative)) {
        if (entry.isFolder) {
            PrintFiles(folder, relative + entry.name + "\\");
        } else {
            std::printf("    %s%s  (%lu bytes)\n", relative.c_str(), entry.name.c_str(),
                        static_cast<unsigned long>(entry.size));
        }
    }
}

// A file that cannot be opened gives an empty text, so a title without metadata.txt still gets
// listed and counted.
std::string ReadText(const std::string& path) {
    std::ifstream file(path.c_str(), std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

std::string StagingFolder(const std::string& libraryFolder) {
    return libraryFolder + "staging\\";
}

}  // namespace

std::set<std::string> StagedFolderNames(const std::string& libraryFolder) {
    std::set<std::string> names;
    for (const FolderEntry& entry : ListFolderEntries(StagingFolder(libraryFolder))) {
        if (entry.isFolder)
            names.insert(entry.name);
    }
    return names;
}

int PrintNewTitles(const std::string& libraryFolder, const std::set<std::string>& before,
                   const std::set<std::string>& after) {
    int count = 0;
    for (const std::string& name : after) {
        if (before.count(name) != 0)
            continue;
        ++count;
        const std::string folder = StagingFolder(libraryFolder) + name + "\\";
        std::printf("staged title folder: %s\n  files:\n", folder.c_str());
        PrintFiles(folder, "");
        std::printf("  metadata.txt:\n%s", ReadText(folder + "metadata.txt").c_str());
    }
    std::fflush(stdout);
    return count;
}
