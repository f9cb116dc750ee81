// A call of a pure virtual function, which only a fault can make, stops the
// process at once, inside the call, where a debugger or a crash dump shows
// the caller. The C++ run-time's own handler calls std::terminate, and would
// link the whole exception and termination machinery, with its messages to
// the console, into the DLLs, which throw nothing.
extern "C" void __cxa_pure_virtual() {
    __builtin_trap();
}
