#include "hosts/player/StagedTitles.h"

#include <windows.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <vector>

namespace {

struct Entry {
    std::string name;
    bool isFolder;
    unsigned long size;
};

std::vector<Entry> ListEntries(const std::string& folder) {
    std::vector<Entry> entries;
    WIN32_FIND_DATAA data;
    HANDLE search = FindFirstFileA((folder + "*").c_str(), &data);
    if (search == INVALID_HANDLE_VALUE)
        return entries;
    do {
        const std::string name = data.cFileName;
        if (name == "." || name == "..")
            continue;
        const bool isFolder = (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
        entries.push_back({name, isFolder, data.nFileSizeLow});
    } while (FindNextFileA(search, &data));
    FindClose(search);
    return entries;
}

void PrintFiles(const std::string& folder, const std::string& relative) {
    for (const Entry& entry : ListEntries(folder + relative)) {
        if (entry.isFolder) {
            PrintFiles(folder, relative + entry.name + "\\");
        } else {
            std::printf("    %s%s  (%lu bytes)\n", relative.c_str(), entry.name.c_str(),
                        entry.size);
        }
    }
}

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
    for (const Entry& entry : ListEntries(StagingFolder(libraryFolder))) {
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
