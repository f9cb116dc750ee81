#include "core/Allocation.h"

#include <new>

namespace {

// Allocations still granted before the next refusal; negative when no test
// is refusing anything, which keeps the common path to one comparison.
int g_grantsLeft = -1;
bool g_refuseForever = false;

}  // namespace

bool AllocationRefused() {
    if (g_grantsLeft < 0)
        return false;
    if (g_grantsLeft > 0) {
        --g_grantsLeft;
        return false;
    }
    if (!g_refuseForever)
        g_grantsLeft = -1;
    return true;
}

char* AllocateChars(std::size_t count) {
    if (AllocationRefused())
        return nullptr;
    return new (std::nothrow) char[count];
}

namespace AllocationFaults {

void FailAfter(int after, bool sticky) {
    g_grantsLeft = after < 0 ? 0 : after;
    g_refuseForever = sticky;
}

bool Pending() {
    return g_grantsLeft >= 0;
}

void Reset() {
    g_grantsLeft = -1;
    g_refuseForever = false;
}

}  // namespace AllocationFaults
