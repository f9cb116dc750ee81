# Shared part of the mingw-w64 toolchains. LB_MINGW_THREADS picks the compilers'
# thread model: posix (the default) is the one GoogleTest builds with
# (std::mutex); win32 links no winpthreads, whose GetTickCount64 import keeps a
# DLL from loading on Windows XP: the shipped DLLs are built with it.
if(NOT LB_MINGW_THREADS)
  set(LB_MINGW_THREADS posix)
endif()
set(CMAKE_C_COMPILER ${LB_MINGW_TRIPLE}-gcc-${LB_MINGW_THREADS})
set(CMAKE_CXX_COMPILER ${LB_MINGW_TRIPLE}-g++-${LB_MINGW_THREADS})
set(CMAKE_RC_COMPILER ${LB_MINGW_TRIPLE}-windres)
set(CMAKE_OBJDUMP ${LB_MINGW_TRIPLE}-objdump)
set(CMAKE_STRIP ${LB_MINGW_TRIPLE}-strip)
set(CMAKE_FIND_ROOT_PATH /usr/${LB_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# Everything links the C++ and GCC run-times statically: the DLLs must load on
# a Windows that has no mingw DLLs.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
