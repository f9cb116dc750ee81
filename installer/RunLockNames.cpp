#include "installer/RunLockNames.h"

#include <cstdint>
#include <cstring>

const char kSessionRunLockName[] = "Local\\Ludobox.Run";

namespace {

const char kLibraryLockPrefix[] = "Global\\Ludobox.Library.";
const int kHashDigits = 16;
static_assert(sizeof kLibraryLockPrefix - 1 + kHashDigits + 1 == kLibraryLockNameSize,
              "the name fills its buffer");

// FNV-1a, 64 bits: the same value in every process and in both builds.
const std::uint64_t kHashStart = 0xcbf29ce484222325ULL;
const std::uint64_t kHashPrime = 0x100000001b3ULL;

char LowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

std::uint64_t HashFolderText(const char* folder) {
    std::size_t length = folder != nullptr ? std::strlen(folder) : 0;
    if (length > 0 && folder[length - 1] == '\\')
        --length;
    std::uint64_t hash = kHashStart;
    for (std::size_t i = 0; i < length; ++i) {
        hash ^= static_cast<unsigned char>(LowerAscii(folder[i]));
        hash *= kHashPrime;
    }
    return hash;
}

}  // namespace

void FormatLibraryLockName(const char* libraryFolder, char (&name)[kLibraryLockNameSize]) {
    static const char kDigits[] = "0123456789abcdef";
    const std::size_t prefixLength = sizeof kLibraryLockPrefix - 1;
    std::memcpy(name, kLibraryLockPrefix, prefixLength);
    std::uint64_t hash = HashFolderText(libraryFolder);
    for (int digit = kHashDigits - 1; digit >= 0; --digit) {
        name[prefixLength + static_cast<std::size_t>(digit)] = kDigits[hash & 0xf];
        hash >>= 4;
    }
    name[prefixLength + kHashDigits] = '\0';
}
