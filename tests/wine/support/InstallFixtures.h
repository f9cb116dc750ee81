// Helpers for the install run's tests: the content registry seeded with
// titles, and a whole-registry snapshot to tell whether a run touched it.
#pragma once

#include <string>
#include <vector>

#include "tests/wine/support/RegistrySandbox.h"

struct SeededCategory {
    std::string displayName;
    std::vector<std::string> titles;  // display names; key names are made from them
};

// Adds each category under the content registry (categories key
// "Software\Tessarine\LudoBox\content\categories"), with a "movies" key holding
// its titles, even when it has none.
void SeedContentRegistry(const RegistrySandbox& sandbox,
                         const std::vector<SeededCategory>& categories);

// Records `folder` as the earlier version's console folder.
void SeedConsoleFolder(const RegistrySandbox& sandbox, const std::string& folder);

// Every key under the sandbox root with its default value, one per line, in
// enumeration order: equal snapshots mean an untouched registry.
std::string RegistrySnapshot(const RegistrySandbox& sandbox);

// Where the install records live, relative to the sandbox root.
extern const char kLibraryFolderKey[];
extern const char kVersionKey[];
