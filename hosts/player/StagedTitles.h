// What a save left in the library's staging folder: the title folders that
// appeared during the save, with their files and metadata.txt.
#pragma once

#include <set>
#include <string>

// The names of the folders in the staging folder (library folder + "staging\").
std::set<std::string> StagedFolderNames(const std::string& libraryFolder);

// Prints each folder of `after` that is not in `before`: its path, every file
// below it with its size, and the text of its metadata.txt. Returns how many.
int PrintNewTitles(const std::string& libraryFolder, const std::set<std::string>& before,
                   const std::set<std::string>& after);
