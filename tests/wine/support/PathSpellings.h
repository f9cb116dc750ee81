// Other spellings of a path that Windows reads as the same file or folder,
// made with the platform's calls directly, never with the code under test.
#pragma once

#include <string>

// The path's long form (GetLongPathNameA); the path itself when it has none.
std::string LongForm(const std::string& path);
// The path's 8.3 short form (GetShortPathNameA); empty when it has none.
std::string ShortForm(const std::string& path);
// The text with the letters a to z in upper case.
std::string UpperCaseAscii(std::string text);
