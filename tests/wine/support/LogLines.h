// Lines of a text file that start a certain way, counted with the C run-time,
// never through the code under test: how a test or the benchmark tells how
// many titles an update logged as filed.
#pragma once

#include <string>

// The lines of the file that start with `start`; -1 when it cannot be read.
int CountLinesStartingWith(const std::string& path, const char* start);
