# Shared part of the two mingw-w64 toolchains. The -posix compilers are the
# ones GoogleTest builds with (std::mutex).
set(CMAKE_C_COMPILER ${LB_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${LB_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${LB_MINGW_TRIPLE}-windres)
set(CMAKE_OBJDUMP ${LB_MINGW_TRIPLE}-objdump)
set(CMAKE_FIND_ROOT_PATH /usr/${LB_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# Everything links the C++ and GCC run-times statically: the DLLs must load on
# a Windows that has no mingw DLLs.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
