/*
 * Latches the first stop and its reason in a fixed buffer; later calls return at once.
 */
#include "updater/RunStop.h"

#include <cstdarg>
#include <cstdio>

void TRunStop::Stop(const char* format, ...) {
    if (stopped_)
        return;
    // Set before formatting, so the run counts as stopped whatever vsnprintf returns.
    stopped_ = true;
    std::va_list arguments;
    va_start(arguments, format);
    const int written = std::vsnprintf(line_, sizeof line_, format, arguments);
    va_end(arguments);
    (void)written;
    line_[kLineSize - 1] = '\0';  // a line cut to fit still ends
}

void TRunStop::OutOfMemory(const char* what) {
    Stop("The update ran out of memory: %s.", what);
}
