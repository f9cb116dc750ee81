// A text as a text-mode stream stores it: every line feed as CR LF. Tests
// compare files read back in binary mode with it.
#pragma once

#include <string>

inline std::string OnDisk(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '\n')
            out += '\r';
        out += c;
    }
    return out;
}
