/*
 * Calls a function through a bare address and reports its result with the stack pointer's
 * movement. The 32-bit build measures that movement in assembly; the other build makes an ordinary
 * call and reports 0.
 */
#include "tests/wine/support/StdcallProbe.h"

#if defined(_WIN32) && !defined(_WIN64)

// uintptr_t LbCallPushingArguments(fn, args, count, intptr_t* drift)
// Pushes the arguments right to left, calls, and stores esp(after) - esp(before).
extern "C" std::uintptr_t LbCallPushingArguments(const void* function,
                                                 const std::uintptr_t* arguments, int count,
                                                 std::intptr_t* drift);
// esi holds the stack pointer from before the pushes and, being callee-saved, survives the call.
// With two arguments, a callee that removes them gives a drift of 0 and one that leaves them gives
// -8. Restoring esp from esi lets the saved registers pop correctly in both cases, and eax is left
// alone after the call because it carries the result.
asm(R"(
    .text
    .globl _LbCallPushingArguments
_LbCallPushingArguments:
    pushl %ebp
    movl %esp, %ebp
    pushl %ebx
    pushl %esi
    pushl %edi
    movl %esp, %esi
    movl 12(%ebp), %ebx
    movl 16(%ebp), %ecx
1:
    testl %ecx, %ecx
    jz 2f
    decl %ecx
    pushl (%ebx,%ecx,4)
    jmp 1b
2:
    call *8(%ebp)
    movl %esp, %ecx
    subl %esi, %ecx
    movl 20(%ebp), %edx
    movl %ecx, (%edx)
    movl %esi, %esp
    popl %edi
    popl %esi
    popl %ebx
    popl %ebp
    ret
)");

StackMeasuredCall CallAndMeasureStack(const void* function, const std::uintptr_t* arguments,
                                      int count) {
    StackMeasuredCall call = {0, 0};
    call.result = LbCallPushingArguments(function, arguments, count, &call.stackDrift);
    return call;
}

#else

// The 64-bit build has one calling convention: the caller owns the stack.
StackMeasuredCall CallAndMeasureStack(const void* function, const std::uintptr_t* a, int count) {
    typedef std::uintptr_t (*Function8)(std::uintptr_t, std::uintptr_t, std::uintptr_t,
                                        std::uintptr_t, std::uintptr_t, std::uintptr_t,
                                        std::uintptr_t, std::uintptr_t);
    // Eight arguments are passed whatever the count; a callee that takes fewer ignores the zeros.
    std::uintptr_t padded[8] = {0, 0, 0, 0, 0, 0, 0, 0};
    for (int i = 0; i < count && i < 8; ++i) {
        padded[i] = a[i];
    }
    Function8 call8 = reinterpret_cast<Function8>(const_cast<void*>(function));
    StackMeasuredCall call = {call8(padded[0], padded[1], padded[2], padded[3], padded[4],
                                    padded[5], padded[6], padded[7]),
                              0};
    return call;
}

#endif
