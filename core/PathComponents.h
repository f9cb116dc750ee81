// The components of a path: the runs of bytes between separators.
#pragma once

#include <cstring>

// Calls visit(start, count) for each component of the path, split at any of
// the separator bytes given; an empty component (two separators in a row, or
// one at either end) is visited too.
template <typename Visit>
void ForEachComponent(const char* path, const char* separators, Visit visit) {
    const char* start = path;
    for (const char* at = path;; ++at) {
        if (*at != '\0' && std::strchr(separators, *at) == nullptr)
            continue;
        visit(start, static_cast<int>(at - start));
        if (*at == '\0')
            return;
        start = at + 1;
    }
}
