// A whole file's bytes, read in binary mode with the C run-time, never
// through the code under test.
#pragma once

#include <string>

// False, with bytes empty, when the file cannot be opened.
bool ReadFileBytes(const std::string& path, std::string& bytes);
