/*
 * Milliseconds since system start, wrapping to zero after about 49.7 days.
 */
#include "save/TickCount.h"

#include <windows.h>

std::uint32_t CurrentTickCount() {
    return GetTickCount();
}
