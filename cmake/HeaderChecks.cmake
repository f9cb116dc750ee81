# The public headers compile alone, each as C89, C99, C++98 and C++17, with
# every warning an error, in this lane's toolchain (and so in mingw-w64's GCC
# for x86_64 and clang for i686, in both thread models). Their static asserts
# check the 32-bit layout in the 32-bit lanes. Objects only: nothing links
# them.
set(LB_PUBLIC_HEADERS LbSave LbInstaller)
set(LB_HEADER_CHECK_DIR ${CMAKE_BINARY_DIR}/header-checks)
set(LB_HEADER_CHECK_STANDARDS c:90 c:99 cxx:98 cxx:17)

# lb_header_syntax_check(STAMPS HEADER SOURCE NAME COMMENT COMMAND...): the
# check SOURCE of HEADER compiled for its syntax alone by COMMAND, with every
# warning an error, whenever either changes; its stamp appended to STAMPS.
function(lb_header_syntax_check stamps header source name comment)
  set(stamp ${LB_HEADER_CHECK_DIR}/${header}_${name}.checked)
  add_custom_command(OUTPUT ${stamp}
                     COMMAND ${ARGN} -fsyntax-only -Wall -Wextra -Werror -I${PROJECT_SOURCE_DIR}/include
                             ${source}
                     COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
                     DEPENDS ${source} ${PROJECT_SOURCE_DIR}/include/ludobox/${header}.h
                     COMMENT "Header ${header}.h ${comment}"
                     VERBATIM)
  set(${stamps} ${${stamps}} ${stamp} PARENT_SCOPE)
endfunction()

# Where the lane's compiler is clang (the i686 lanes), each also as the
# mingw-w64 GCC of the lane's target reads it: players and setup programs
# built with MinGW compile the headers so, with the release's lib*.dll.a.
if(CMAKE_C_COMPILER_ID STREQUAL "Clang" AND LB_MINGW_TRIPLE)
  set(LB_HEADER_GCC ${LB_MINGW_TRIPLE}-gcc-${LB_MINGW_THREADS})
  set(LB_HEADER_GXX ${LB_MINGW_TRIPLE}-g++-${LB_MINGW_THREADS})
endif()
set(LB_GCC_HEADER_STAMPS "")
foreach(header IN LISTS LB_PUBLIC_HEADERS)
  foreach(entry IN LISTS LB_HEADER_CHECK_STANDARDS)
    string(REPLACE ":" ";" parts ${entry})
    list(GET parts 0 language)
    list(GET parts 1 standard)
    if(language STREQUAL "c")
      set(source ${LB_HEADER_CHECK_DIR}/${header}_c${standard}.c)
      set(gcc ${LB_HEADER_GCC} -std=c${standard} -Wstrict-prototypes)
    else()
      set(source ${LB_HEADER_CHECK_DIR}/${header}_cxx${standard}.cpp)
      set(gcc ${LB_HEADER_GXX} -std=c++${standard})
    endif()
    file(CONFIGURE OUTPUT ${source} CONTENT "#include <ludobox/${header}.h>\n")
    if(LB_HEADER_GCC)
      lb_header_syntax_check(LB_GCC_HEADER_STAMPS ${header} ${source} gcc_${language}${standard}
                             "as mingw-w64's GCC reads it (${language}${standard})" ${gcc} -pedantic-errors)
    endif()
    set(target lb_header_${header}_${language}${standard})
    add_library(${target} OBJECT ${source})
    if(language STREQUAL "c")
      set_target_properties(${target} PROPERTIES C_STANDARD ${standard} C_STANDARD_REQUIRED ON
                                                 C_EXTENSIONS OFF)
      target_compile_options(${target} PRIVATE -pedantic-errors -Wstrict-prototypes)
    else()
      set_target_properties(${target} PROPERTIES CXX_STANDARD ${standard} CXX_STANDARD_REQUIRED ON
                                                 CXX_EXTENSIONS OFF)
      target_compile_options(${target} PRIVATE -pedantic-errors)
    endif()
  endforeach()
endforeach()

if(LB_GCC_HEADER_STAMPS)
  add_custom_target(lb_header_gcc_checks ALL DEPENDS ${LB_GCC_HEADER_STAMPS})
endif()

# Both headers together, after <windows.h>: the block's window is its HWND.
add_library(lb_header_with_windows OBJECT ${PROJECT_SOURCE_DIR}/tests/headers/WithWindows.cpp)

# The same headers in the MSVC dialect, as Microsoft's compiler reads them:
# clang for the lane's *-windows-msvc target in Microsoft compatibility mode
# (_MSC_VER, __stdcall and #pragma pack the MSVC way), as C and as C++, with
# the warnings of /W4 (-Wall -Wextra) as errors. No SDK or C library headers
# are on the include path: the headers need only the compiler's <stddef.h>.
# Entries are language:standard:_MSC_VER (19.29 is Visual Studio 2019, 16.00
# Visual Studio 2010, whose C++ has static_assert but reports C++98).
find_program(LB_CLANG clang REQUIRED)
if(CMAKE_SYSTEM_PROCESSOR STREQUAL "i686")
  set(LB_MSVC_TARGET i686-pc-windows-msvc)
else()
  set(LB_MSVC_TARGET x86_64-pc-windows-msvc)
endif()
set(LB_MSVC_HEADER_CHECKS c:c11:19.29 cxx:c++14:19.29 cxx:c++17:19.29 cxx:c++98:16.00)
set(LB_MSVC_HEADER_STAMPS "")
foreach(header IN LISTS LB_PUBLIC_HEADERS)
  foreach(entry IN LISTS LB_MSVC_HEADER_CHECKS)
    string(REPLACE ":" ";" parts ${entry})
    list(GET parts 0 language)
    list(GET parts 1 standard)
    list(GET parts 2 msc_version)
    if(language STREQUAL "c")
      set(source ${LB_HEADER_CHECK_DIR}/${header}_msvc.c)
    else()
      set(source ${LB_HEADER_CHECK_DIR}/${header}_msvc.cpp)
    endif()
    file(CONFIGURE OUTPUT ${source} CONTENT "#include <ludobox/${header}.h>\n")
    lb_header_syntax_check(LB_MSVC_HEADER_STAMPS ${header} ${source} msvc_${standard}
                           "in the MSVC dialect (${standard})"
                           ${LB_CLANG} --target=${LB_MSVC_TARGET} -fms-compatibility
                           -fms-compatibility-version=${msc_version} -nostdlibinc -std=${standard})
  endforeach()
endforeach()
add_custom_target(lb_header_msvc_checks ALL DEPENDS ${LB_MSVC_HEADER_STAMPS})
