// Every heap block of the core library is taken here, so that tests can make
// allocations fail on demand and walk the failure paths.
#pragma once
#include <cstddef>

// Returns null when the block cannot be had (or a test refuses it).
char* AllocateChars(std::size_t count);  // released with delete[]
bool AllocationRefused();                // for other blocks: true when a test refuses this one

// Test control: the next `after` allocations succeed, the one after fails,
// and so does every later one while `sticky` is set. Reset() ends it.
namespace AllocationFaults {
void FailAfter(int after, bool sticky = false);
// True while the refusal asked for has not happened yet.
bool Pending();
void Reset();
}  // namespace AllocationFaults
