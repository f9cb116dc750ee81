# clang and lld for a mingw-w64 target, with the C++ and GCC run-times of the
# mingw-w64 GCC of LB_MINGW_THREADS (libstdc++, libgcc; linked statically).
# clang writes CodeView debug information and lld a PDB from it, which Visual
# Studio and WinDbg read; GCC writes DWARF only. The i686 lanes, which build
# and test the shipped DLLs, use this; mingw-common.cmake includes it.
execute_process(COMMAND ${LB_MINGW_TRIPLE}-gcc-${LB_MINGW_THREADS} -print-libgcc-file-name
                OUTPUT_VARIABLE lb_libgcc OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE lb_rc)
if(NOT lb_rc EQUAL 0 OR NOT EXISTS "${lb_libgcc}")
  message(FATAL_ERROR "${LB_MINGW_TRIPLE}-gcc-${LB_MINGW_THREADS} names no libgcc (tools/install-deps.sh)")
endif()
get_filename_component(LB_MINGW_GCC_DIR ${lb_libgcc} DIRECTORY)
set(lb_cxx_headers ${LB_MINGW_GCC_DIR}/include/c++)

set(CMAKE_C_COMPILER clang)
set(CMAKE_CXX_COMPILER clang++)
set(CMAKE_C_COMPILER_TARGET ${LB_MINGW_TRIPLE})
set(CMAKE_CXX_COMPILER_TARGET ${LB_MINGW_TRIPLE})
# The mingw-w64 headers and libraries only (not the build machine's own
# /usr/include); the C++ headers of that GCC, which clang does not find itself
# in Debian's folders named 12-win32 and 12-posix.
set(CMAKE_SYSROOT /usr/${LB_MINGW_TRIPLE})
# clang turns strchr over a constant string into memchr, which GCC does not:
# the DLLs keep the imports they had. Thread-local variables the way GCC and
# so that GCC's libstdc++ keep them (emulated, __emutls_v.*): clang's own
# way for mingw-w64 finds none of libstdc++'s (std::__once_call).
set(CMAKE_C_FLAGS_INIT "-fno-builtin-strchr -femulated-tls")
set(CMAKE_CXX_FLAGS_INIT "-fno-builtin-strchr -femulated-tls -isystem ${lb_cxx_headers} -isystem ${lb_cxx_headers}/${LB_MINGW_TRIPLE} -isystem ${lb_cxx_headers}/backward")
# lld, with that GCC's start and end objects (-B) and libraries (-L), and
# the header fields GNU ld writes where lld's defaults differ: the console
# subsystem, OS and subsystem version 4.0 (lld's 6.0 is above Windows XP's
# 5.01), a 2 MB stack.
set(LB_MINGW_LINK_FLAGS "-fuse-ld=lld -B${LB_MINGW_GCC_DIR} -L${LB_MINGW_GCC_DIR} -Wl,--subsystem=console,--major-os-version=4,--minor-os-version=0,--major-subsystem-version=4,--minor-subsystem-version=0,--stack=0x200000")
# A link of C objects alone leaves -static-libstdc++ unused, which clang,
# unlike GCC, says.
string(APPEND LB_MINGW_LINK_FLAGS " -Wno-unused-command-line-argument")
# GCC of the posix thread model links winpthreads by itself; clang is told.
if(LB_MINGW_THREADS STREQUAL "posix")
  string(APPEND LB_MINGW_LINK_FLAGS " -lpthread")
endif()
set(CMAKE_AR llvm-ar)
set(CMAKE_RANLIB llvm-ranlib)
set(CMAKE_STRIP llvm-strip)
