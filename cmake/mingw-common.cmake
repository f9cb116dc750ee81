# Shared part of the mingw-w64 toolchains. LB_MINGW_THREADS picks the thread
# model of the compilers, or of the C++ run-time clang links: posix (the
# default) is the one GoogleTest builds with (std::mutex); win32 links no
# winpthreads, whose GetTickCount64 import keeps a DLL from loading on Windows
# XP: the shipped DLLs are built with it. LB_MINGW_COMPILER is gcc (the
# default) or clang (cmake/mingw-clang.cmake).
if(NOT LB_MINGW_THREADS)
  set(LB_MINGW_THREADS posix)
endif()
if(LB_MINGW_COMPILER STREQUAL "clang")
  include(${CMAKE_CURRENT_LIST_DIR}/mingw-clang.cmake)
else()
  set(LB_MINGW_LINK_FLAGS "")
  set(CMAKE_C_COMPILER ${LB_MINGW_TRIPLE}-gcc-${LB_MINGW_THREADS})
  set(CMAKE_CXX_COMPILER ${LB_MINGW_TRIPLE}-g++-${LB_MINGW_THREADS})
  set(CMAKE_STRIP ${LB_MINGW_TRIPLE}-strip)
endif()
set(CMAKE_RC_COMPILER ${LB_MINGW_TRIPLE}-windres)
set(CMAKE_OBJDUMP ${LB_MINGW_TRIPLE}-objdump)
set(CMAKE_FIND_ROOT_PATH /usr/${LB_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# Everything links the C++ and GCC run-times statically: the DLLs must load on
# a Windows that has no mingw DLLs.
set(CMAKE_EXE_LINKER_FLAGS_INIT "${LB_MINGW_LINK_FLAGS} -static -static-libgcc -static-libstdc++")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "${LB_MINGW_LINK_FLAGS} -static -static-libgcc -static-libstdc++")
