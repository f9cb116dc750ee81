#include "core/ReservedNames.h"

#include <cstring>

#include "core/String.h"
#include "core/Vocabulary.h"

namespace {

const char* const kPlainDevices[] = {"con", "prn", "aux", "nul"};
const char* const kNumberedDevices[] = {"com", "lpt"};
const char kDeviceNumbers[] = "0123456789\xB9\xB2\xB3";

char LowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Whether the count bytes at start are `word` (lower case) in any letter case.
bool SameWordNoCase(const char* start, int count, const char* word) {
    if (static_cast<int>(std::strlen(word)) != count)
        return false;
    for (int index = 0; index < count; ++index) {
        if (LowerAscii(start[index]) != word[index])
            return false;
    }
    return true;
}

// The length of the name once Windows has dropped its trailing dots and spaces.
int LengthWithoutTrailingDotsAndSpaces(const char* start, int count) {
    while (count > 0 && (start[count - 1] == '.' || start[count - 1] == ' '))
        --count;
    return count;
}

// The length of the base name: up to the first "." or ":", trailing spaces
// dropped.
int BaseNameLength(const char* start, int count) {
    int length = 0;
    while (length < count && start[length] != '.' && start[length] != ':')
        ++length;
    while (length > 0 && start[length - 1] == ' ')
        --length;
    return length;
}

bool IsNumberedDevice(const char* base, int length) {
    if (length != 4 || base[3] == '\0' || std::strchr(kDeviceNumbers, base[3]) == nullptr)
        return false;
    for (const char* word : kNumberedDevices) {
        if (SameWordNoCase(base, 3, word))
            return true;
    }
    return false;
}

}  // namespace

bool IsDeviceName(const char* start, int count) {
    if (start == nullptr || count <= 0)
        return false;
    const int length = BaseNameLength(start, count);
    for (const char* word : kPlainDevices) {
        if (SameWordNoCase(start, length, word))
            return true;
    }
    return IsNumberedDevice(start, length);
}

bool IsOrderFileName(const char* start, int count) {
    if (start == nullptr || count <= 0)
        return false;
    const TString& orderFile = Word(Vocab::metadata_txt);
    return SameWordNoCase(start, LengthWithoutTrailingDotsAndSpaces(start, count),
                          orderFile.CStr());
}
