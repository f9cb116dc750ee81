// Shared by the fuzz targets: the property check that ends the run, and the
// splitting of an input into texts. Inputs are bytes; a TString ends at its
// first NUL, so the NUL byte separates the texts of a two-text target.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

// Ends the run (a finding) when the property does not hold. Unlike assert it
// stays on in optimised builds.
#define FUZZ_REQUIRE(property)                                                                    \
    do {                                                                                          \
        if (!(property)) {                                                                        \
            std::fprintf(stderr, "property failed: %s (%s:%d)\n", #property, __FILE__, __LINE__); \
            std::abort();                                                                         \
        }                                                                                         \
    } while (0)

// The bytes up to the first NUL (all of them when there is none).
inline std::string TextBeforeNul(const uint8_t* data, std::size_t size) {
    std::string bytes(reinterpret_cast<const char*>(data), size);
    return bytes.substr(0, bytes.find('\0'));
}

// The text before the first NUL and the text after it (up to the next NUL).
struct TwoTexts {
    std::string first;
    std::string second;
};

inline TwoTexts SplitAtNul(const uint8_t* data, std::size_t size) {
    std::string bytes(reinterpret_cast<const char*>(data), size);
    std::size_t nul = bytes.find('\0');
    if (nul == std::string::npos)
        return TwoTexts{bytes, std::string()};
    std::string rest = bytes.substr(nul + 1);
    return TwoTexts{bytes.substr(0, nul), rest.substr(0, rest.find('\0'))};
}
