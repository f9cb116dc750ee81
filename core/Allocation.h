// Every heap block of the modules is taken here, so that tests can make
// allocations fail on demand and walk the failure paths, and so that a run
// can tell whether memory ran out while it worked.
#pragma once
#include <cstddef>

// A block straight from the C run-time's heap, or null when it cannot be had
// (or a test refuses it). Nothing is thrown. Released with ReleaseBlock.
void* AllocateBlock(std::size_t size);
void ReleaseBlock(void* block);

// Returns null when the block cannot be had (or a test refuses it).
char* AllocateChars(std::size_t count);  // released with delete[]

// Allocations refused so far (by the heap or by a test) since the last
// ForgetAllocationFailures: a run that saw one cannot trust what it made
// after it. Each entry of the modules starts by forgetting the earlier ones.
long AllocationFailures();
void ForgetAllocationFailures();

// Test control: the next `after` allocations succeed, the one after fails,
// and so does every later one while `sticky` is set. Reset() ends it and
// forgets the failures it caused.
namespace AllocationFaults {
void FailAfter(long after, bool sticky = false);
// True while the refusal asked for has not happened yet.
bool Pending();
// Allocations asked for since the last FailAfter or Reset.
long Asked();
void Reset();
}  // namespace AllocationFaults
