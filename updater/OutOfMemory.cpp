/*
 * Turns a nonzero count of failed allocations into a stopped run.
 */
#include "updater/OutOfMemory.h"

#include "core/Allocation.h"
#include "updater/RunStop.h"

bool RanOutOfMemory(TRunStop& stop, const char* what) {
    if (AllocationFailures() == 0)
        return false;
    stop.OutOfMemory(what);
    return true;
}
