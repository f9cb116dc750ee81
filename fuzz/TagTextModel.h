// An independent model of the tag-text writer's escaping, written over
// std::string: the fuzz target compares the library's result with it, and the
// update benchmark's floor writes metadata.txt with it.
#pragma once

#include <string>

namespace model {

inline std::string EscapeTagText(const std::string& value) {
    std::string escaped;
    for (char c : value) {
        switch (c) {
            case '&':
                escaped += "&amp;";
                break;
            case '>':
                escaped += "&gt;";
                break;
            case '<':
                escaped += "&lt;";
                break;
            case '"':
                escaped += "&quot;";
                break;
            case '\'':
                escaped += "&apos;";
                break;
            default:
                escaped += c;
        }
    }
    return escaped;
}

}  // namespace model
