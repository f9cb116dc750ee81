/*
 * Joins with snprintf and turns a cut result into a failure.
 */
#include "installer/PathJoin.h"

#include <cstdio>

bool JoinPath(char* buffer, const char* first, const char* second) {
    const int length = std::snprintf(buffer, kPathBufferSize, "%s%s", first, second);
    if (length >= 0 && length < kPathBufferSize)
        return true;
    // The buffer holds a cut path here, which could name something else.
    buffer[0] = '\0';
    return false;
}
