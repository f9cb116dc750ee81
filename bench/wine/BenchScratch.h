// A scratch registry and folder for the benchmark: HKEY_CURRENT_USER of this
// process redirected to an emptied key, and an emptied folder.
#pragma once

#include <string>

// Redirects HKEY_CURRENT_USER to an empty scratch key; false on failure.
bool StartScratchRegistry();
// Restores HKEY_CURRENT_USER and deletes the scratch key.
void StopScratchRegistry();
// Empties the scratch key again.
bool ClearScratchRegistry();

// The scratch folder (below the temporary folder), ending in a backslash.
std::string ScratchFolder();
