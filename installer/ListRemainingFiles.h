// Listing what is left of a folder tree, one file a line.
#pragma once

#include <cstdio>

// Writes "%s\n" with the full path of every file in the folder (a path ending
// in a backslash) and in all its subfolders. Folders themselves give no line.
void ListRemainingFiles(std::FILE* log, const char* folder);
