// The standard Windows calling convention of the binary interfaces (the
// called function removes its arguments). Only the 32-bit build has a
// distinct one; the 64-bit test build has a single convention.
#pragma once

#if defined(_WIN32) && !defined(_WIN64)
#define LB_STDCALL __stdcall
#else
#define LB_STDCALL
#endif
