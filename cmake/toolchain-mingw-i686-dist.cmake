# The shipped DLLs: i686 with the win32 thread model (no winpthreads), built
# by clang and lld, which write the PDB files of the symbols archive.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR i686)
set(LB_MINGW_TRIPLE i686-w64-mingw32)
set(LB_MINGW_THREADS win32)
set(LB_MINGW_COMPILER clang)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-common.cmake)
