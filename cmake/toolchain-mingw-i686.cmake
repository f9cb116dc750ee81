# The 32-bit test lane: the compiler of the shipped DLLs (clang and lld), with
# the posix thread model that GoogleTest needs, so that the suites run the code
# that ships.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR i686)
set(LB_MINGW_TRIPLE i686-w64-mingw32)
set(LB_MINGW_COMPILER clang)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-common.cmake)
