include(${CMAKE_CURRENT_LIST_DIR}/Exports.cmake)

# The DLLs' preferred load addresses, as GNU ld's --enable-auto-image-base
# made them from their names (lld ignores that option): apart from each other
# and from the 0x10000000 that many DLLs ask for, so that a Windows without
# address space randomisation need not move them.
set(LB_IMAGE_BASE_LbSave 0x6d440000)
set(LB_IMAGE_BASE_LbInstaller 0x62680000)

# lb_add_deliverable(NAME DESCRIPTION HEADER SOURCES... LIBS ...)
# Builds one of the shipped DLLs: its export sources, the shared module entry,
# a VERSIONINFO fed from the project version, and a .def file, made from the
# exports the public header declares, that gives them their plain,
# undecorated names.
# In the win32 lane the target stands for the shipped DLL instead: the one of
# the release zip, which the dist lane builds (cmake/ShippedDlls.cmake).
function(lb_add_deliverable name description header)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  if(LB_LANE STREQUAL "win32")
    add_custom_target(${name})
    add_dependencies(${name} lb_shipped_dlls)
    return()
  endif()
  set(LB_DLL_NAME ${name})
  set(LB_DLL_DESCRIPTION ${description})
  configure_file(${PROJECT_SOURCE_DIR}/core/dll/Version.rc.in ${CMAKE_CURRENT_BINARY_DIR}/${name}.rc @ONLY)
  lb_header_exports(${header} exports def_lines)
  file(CONFIGURE OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/${name}.def
       CONTENT "LIBRARY ${name}.dll\nEXPORTS\n${def_lines}")
  add_library(${name} SHARED ${ARG_SOURCES} $<TARGET_OBJECTS:lb_dll_entry>
                             ${CMAKE_CURRENT_BINARY_DIR}/${name}.rc ${CMAKE_CURRENT_BINARY_DIR}/${name}.def)
  set_target_properties(${name} PROPERTIES PREFIX "" OUTPUT_NAME ${name})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_compile_options(${name} PRIVATE ${LB_LIBRARY_OPTIONS})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS})
  if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang" AND LB_IMAGE_BASE_${name})
    target_link_options(${name} PRIVATE -Wl,--image-base=${LB_IMAGE_BASE_${name}})
  endif()
  if(LB_LANE STREQUAL "dist")
    # The PDB beside the DLL (bin/NAME.pdb), named in the DLL's debug
    # directory by its file name alone.
    target_link_options(${name} PRIVATE -Wl,--pdb= -Wl,--Xlink=-pdbaltpath:%_PDB%)
  endif()
endfunction()

# lb_add_module_library(NAME DEPENDENCIES...): the folder's *.cpp and win32/*.cpp
# as a static library (an empty interface library while the folder has none).
function(lb_add_module_library name)
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp
       ${CMAKE_CURRENT_SOURCE_DIR}/win32/*.cpp)
  if(sources)
    add_library(${name} STATIC ${sources})
    target_link_libraries(${name} PUBLIC ${ARGN})
    target_compile_options(${name} PRIVATE ${LB_LIBRARY_OPTIONS})
  else()
    add_library(${name} INTERFACE)
    target_link_libraries(${name} INTERFACE ${ARGN})
  endif()
endfunction()
