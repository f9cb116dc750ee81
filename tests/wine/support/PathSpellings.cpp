/*
 * Asks Windows for another spelling of a path, or changes ASCII letters by arithmetic.
 */
#include "tests/wine/support/PathSpellings.h"

#include <windows.h>

std::string LongForm(const std::string& path) {
    char buffer[MAX_PATH] = {};
    const DWORD length = GetLongPathNameA(path.c_str(), buffer, MAX_PATH);
    // On success the length excludes the terminating zero; with too small a buffer it is the size
    // needed, so MAX_PATH or more means failure.
    return length > 0 && length < MAX_PATH ? std::string(buffer, length) : path;
}

std::string ShortForm(const std::string& path) {
    char buffer[MAX_PATH] = {};
    const DWORD length = GetShortPathNameA(path.c_str(), buffer, MAX_PATH);
    return length > 0 && length < MAX_PATH ? std::string(buffer, length) : std::string();
}

std::string UpperCaseAscii(std::string text) {
    for (char& c : text) {
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    }
    return text;
}
