// The modules' own global operator new and delete. The modules allocate only
// through the nothrow forms (new (std::nothrow) ...), and these take the
// block straight from the heap through AllocateBlock: a block that cannot be
// had is a null pointer, with no exception raised, caught or allocated on
// the way, and no lock taken. The C++ run-time's own nothrow new throws and
// catches bad_alloc inside, which needs memory of its own and a lock when
// memory has run out: a host whose memory ran out would die in it.
//
// The deletes free what these forms and the run-time's plain new (which also
// takes its blocks from malloc) hand out.
#include <cstddef>
#include <new>

#include "core/Allocation.h"

void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return AllocateBlock(size);
}

void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return AllocateBlock(size);
}

void operator delete(void* block) noexcept {
    ReleaseBlock(block);
}

void operator delete[](void* block) noexcept {
    ReleaseBlock(block);
}

void operator delete(void* block, std::size_t) noexcept {
    ReleaseBlock(block);
}

void operator delete[](void* block, std::size_t) noexcept {
    ReleaseBlock(block);
}

void operator delete(void* block, const std::nothrow_t&) noexcept {
    ReleaseBlock(block);
}

void operator delete[](void* block, const std::nothrow_t&) noexcept {
    ReleaseBlock(block);
}

#if !defined(_WIN32)
#include <cstdlib>

// The test, fuzz and benchmark programs of the platform-free core: their own
// plain new takes its blocks from malloc too, so that a sanitizer sees one
// kind of block whichever delete frees it. They stop on a block that cannot
// be had; the modules never use these forms.
void* operator new(std::size_t size) {
    void* block = std::malloc(size != 0 ? size : 1);
    if (block == nullptr)
        std::abort();
    return block;
}

void* operator new[](std::size_t size) {
    return operator new(size);
}
#endif
