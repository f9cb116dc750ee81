// The names in a folder on disk, read with the platform's calls directly,
// never with the code under test.
#pragma once

#include <string>
#include <vector>

// The names in the folder (a full path ending in a backslash), "." and ".."
// left out, in the file system's own order; only the subfolders' names when
// foldersOnly is set.
std::vector<std::string> NamesInFolder(const std::string& folder, bool foldersOnly);
