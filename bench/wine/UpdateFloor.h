// The floor of the content update: the least work any update of a library of
// the earlier version has to do. It reads the same registry values the
// update reads (every category, every title with its items, its "urltable"
// and "parameters" entries) and moves each of the title's files (movie, the
// files of its urls, its icon) with one rename into the title's media folder
// below "content\", making the folders it needs. Nothing else: no
// metadata.txt, no order files, no log, no clean-up.
#pragma once

#include <string>

// Returns the number of titles moved. consoleFolder and libraryFolder are
// full paths ending in a backslash.
int RunUpdateFloor(const std::string& consoleFolder, const std::string& libraryFolder);
