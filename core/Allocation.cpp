#include "core/Allocation.h"

#include <cstdlib>
#include <new>

namespace {

// Allocations still granted before the next refusal; negative when no test
// is refusing anything, which keeps the common path to one comparison.
long g_grantsLeft = -1;
bool g_refuseForever = false;
long g_asked = 0;
long g_failures = 0;

// True when a test refuses this allocation.
bool RefusedByTest() {
    ++g_asked;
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

}  // namespace

void* AllocateBlock(std::size_t size) {
    // malloc(0) may give null; every block is at least one byte.
    void* block = RefusedByTest() ? nullptr : std::malloc(size != 0 ? size : 1);
    if (block == nullptr)
        ++g_failures;
    return block;
}

void ReleaseBlock(void* block) {
    std::free(block);
}

char* AllocateChars(std::size_t count) {
    return new (std::nothrow) char[count];
}

long AllocationFailures() {
    return g_failures;
}

void ForgetAllocationFailures() {
    g_failures = 0;
}

namespace AllocationFaults {

void FailAfter(long after, bool sticky) {
    g_grantsLeft = after < 0 ? 0 : after;
    g_refuseForever = sticky;
    g_asked = 0;
}

bool Pending() {
    return g_grantsLeft >= 0;
}

long Asked() {
    return g_asked;
}

void Reset() {
    g_grantsLeft = -1;
    g_refuseForever = false;
    g_asked = 0;
    g_failures = 0;
}

}  // namespace AllocationFaults
