# What each lane is: which compiler flags it adds and whether it targets Windows.
set(LB_WINDOWS_LANE OFF)
if(LB_LANE STREQUAL "win64" OR LB_LANE STREQUAL "win32" OR LB_LANE STREQUAL "dist")
  set(LB_WINDOWS_LANE ON)
  if(NOT CMAKE_SYSTEM_NAME STREQUAL "Windows")
    message(FATAL_ERROR "The ${LB_LANE} lane needs its mingw-w64 toolchain file (use the preset)")
  endif()
  # Target Windows XP's API level and later, so that a newer call does not
  # compile; the ANSI (8-bit) calls are the ones used.
  add_compile_definitions(WIN32_LEAN_AND_MEAN _WIN32_WINNT=0x0501 WINVER=0x0501)
  # No link time stamp in the PE header: a build of one commit gives the same bytes.
  add_link_options(-Wl,--no-insert-timestamp)
  if(LB_LANE STREQUAL "dist")
    # The release build: debug information for the symbols archive (it does
    # not change the code), as CodeView for the PDB files and as DWARF for gdb
    # and tools/symbolize.sh, with the source tree at /ludobox whatever its
    # place on the build machine, so that two machines give the same bytes
    # (tools/reproducible-paths.py; the build folder lies inside the tree).
    add_compile_options(-g -gcodeview -gdwarf)
    set(lb_reproducible_paths python3 ${PROJECT_SOURCE_DIR}/tools/reproducible-paths.py
                              ${PROJECT_SOURCE_DIR}=/ludobox)
    set(CMAKE_C_COMPILER_LAUNCHER ${lb_reproducible_paths})
    set(CMAKE_CXX_COMPILER_LAUNCHER ${lb_reproducible_paths})
    set(CMAKE_C_LINKER_LAUNCHER ${lb_reproducible_paths})
    set(CMAKE_CXX_LINKER_LAUNCHER ${lb_reproducible_paths})
    # The include folders on the command line, where the launcher sees them,
    # not in a response file.
    set(CMAKE_C_USE_RESPONSE_FILE_FOR_INCLUDES OFF)
    set(CMAKE_CXX_USE_RESPONSE_FILE_FOR_INCLUDES OFF)
  endif()
elseif(LB_LANE STREQUAL "native")
  set(LB_SANITIZE -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=all)
  add_compile_options(${LB_SANITIZE})
  add_link_options(${LB_SANITIZE})
elseif(LB_LANE STREQUAL "fuzz")
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "The fuzz lane needs clang (use the preset)")
  endif()
  set(LB_SANITIZE -fsanitize=address,undefined,fuzzer-no-link -fno-omit-frame-pointer)
  add_compile_options(${LB_SANITIZE})
  add_link_options(-fsanitize=address,undefined)
endif()

# The shipped libraries throw nothing.
set(LB_LIBRARY_OPTIONS -fno-exceptions)

# Only the 32-bit build decorates a stdcall function's name with the bytes of
# its arguments (cmake/Exports.cmake).
if(CMAKE_SYSTEM_PROCESSOR STREQUAL "i686")
  set(LB_STDCALL_DECORATED ON)
else()
  set(LB_STDCALL_DECORATED OFF)
endif()
