// Times from the performance counter, in seconds.
#pragma once

#include <windows.h>

// Divides the difference of two performance counter readings by the counter's frequency;
// SecondsSince takes the later reading itself and passes both on here.
inline double SecondsBetween(LARGE_INTEGER from, LARGE_INTEGER to) {
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    return static_cast<double>(to.QuadPart - from.QuadPart) /
           static_cast<double>(frequency.QuadPart);
}

inline double SecondsSince(LARGE_INTEGER start) {
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    return SecondsBetween(start, now);
}
