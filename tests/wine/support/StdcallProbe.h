// Checks the calling convention at the binary interfaces. In the 32-bit build
// a function with the standard Windows convention removes its own arguments;
// one that does not leaves the caller's stack off by their size, which a
// C++ call through a mistyped pointer can hide. CallAndMeasureStack makes the
// call from assembly and reports how far the stack pointer moved.
#pragma once

#include <cstdint>

struct StackMeasuredCall {
    std::uintptr_t result;     // the function's 32- or 64-bit result register
    std::intptr_t stackDrift;  // 0 when the callee removed exactly its arguments
};

// Calls `function` with `count` pointer-sized arguments (at most 8).
StackMeasuredCall CallAndMeasureStack(const void* function, const std::uintptr_t* arguments,
                                      int count);

// The stack position of the caller's frame, for a host service to record at
// entry: repeated calls from one loop of the module must all see the same.
#define LB_CALLER_STACK_MARK() reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0))
