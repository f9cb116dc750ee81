/*
 * Finds a name not yet taken in a folder by testing the plain name and then numbered forms in
 * rising order. The result is the bare name without the folder, and nothing is created or
 * reserved.
 */
#include <cstdio>

#include "core/Files.h"
#include "core/Names.h"
#include "core/String.h"

namespace {

const int kFirstNumber = 2;
const int kLastNumber = 99;  // taken without a test

// Writes folder + name, or folder + name + " #" + number when number is not
// 0, into the path buffer; false when it does not fit.
bool FormatCandidate(char* path, const char* folder, const char* name, int number) {
    int length = number == 0
                     ? std::snprintf(path, kPathBufferSize, "%s%s", folder, name)
                     : std::snprintf(path, kPathBufferSize, "%s%s #%d", folder, name, number);
    // snprintf returns the length the full text needs without its NUL, so a length equal to the
    // buffer size already means a cut path.
    return length >= 0 && length < kPathBufferSize;
}

TString NumberedName(const char* name, int number) {
    return TString(name) + " #" + TString(number);
}

}  // namespace

TString UniqueName(const char* folder, const char* name) {
    if (name == nullptr)
        name = "";
    char folderPath[kPathBufferSize];
    // Without a usable folder path nothing can be tested, so the last number is used.
    if (folder == nullptr || !AppendBackslash(folderPath, folder)) {
        return NumberedName(name, kLastNumber);
    }
    char candidate[kPathBufferSize];
    if (!FormatCandidate(candidate, folderPath, name, 0))
        return NumberedName(name, kLastNumber);
    if (!PathExists(candidate))
        return TString(name);
    // If "Photo" and "Photo #2" exist, the second pass returns "Photo #3". Numbers 2 to 98 are
    // tested; a path that no longer fits ends the search early.
    for (int number = kFirstNumber; number < kLastNumber; ++number) {
        if (!FormatCandidate(candidate, folderPath, name, number))
            break;
        if (!PathExists(candidate))
            return NumberedName(name, number);
    }
    return NumberedName(name, kLastNumber);
}
