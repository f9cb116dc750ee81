// The entries of a folder on disk, read with the platform's find calls
// directly, never through the modules: what the hosts show, what the
// benchmark's floor walks, and what the tests compare against.
#pragma once

#include <string>
#include <vector>

struct FolderEntry {
    std::string name;
    bool isFolder;
    unsigned long long size;  // 0 for a folder
};

// The entries of the folder (a path ending in a backslash), "." and ".." left
// out, in the file system's own order; none when the folder cannot be read.
std::vector<FolderEntry> ListFolderEntries(const std::string& folder);
