# The public headers compile alone, each as C89, C99, C++98 and C++17, with
# every warning an error, in this lane's toolchain (and so in both mingw
# toolchains and both thread models). Their static asserts check the 32-bit
# layout in the 32-bit lanes. Objects only: nothing links them.
set(LB_PUBLIC_HEADERS LbSave LbInstaller)
set(LB_HEADER_CHECK_DIR ${CMAKE_BINARY_DIR}/header-checks)
set(LB_HEADER_CHECK_STANDARDS c:90 c:99 cxx:98 cxx:17)

foreach(header IN LISTS LB_PUBLIC_HEADERS)
  foreach(entry IN LISTS LB_HEADER_CHECK_STANDARDS)
    string(REPLACE ":" ";" parts ${entry})
    list(GET parts 0 language)
    list(GET parts 1 standard)
    if(language STREQUAL "c")
      set(source ${LB_HEADER_CHECK_DIR}/${header}_c${standard}.c)
    else()
      set(source ${LB_HEADER_CHECK_DIR}/${header}_cxx${standard}.cpp)
    endif()
    file(CONFIGURE OUTPUT ${source} CONTENT "#include <ludobox/${header}.h>\n")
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

# Both headers together, after <windows.h>: the block's window is its HWND.
add_library(lb_header_with_windows OBJECT ${PROJECT_SOURCE_DIR}/tests/headers/WithWindows.cpp)
