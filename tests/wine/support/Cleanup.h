// Clearing up after a test or a benchmark run with the platform's own calls,
// never through the code under test. No test framework needed.
#pragma once

#include <string>

struct HKEY__;

// Deletes the key `name` below `parent` with everything beneath it.
void DeleteRegistryTree(HKEY__* parent, const char* name);

// Removes a file or a folder tree (with or without a closing backslash),
// clearing the attributes that would stop the removal.
void RemoveFolderTree(const std::string& path);
