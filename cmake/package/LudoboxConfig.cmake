# The CMake package of the Ludobox native DLLs, in the release zip's cmake/:
#
#   find_package(Ludobox 1.0 REQUIRED)
#   target_link_libraries(player PRIVATE Ludobox::LbSave)
#   target_link_libraries(setup PRIVATE Ludobox::LbInstaller)
#
# Ludobox::LbSave and Ludobox::LbInstaller are imported shared libraries: the
# DLL, its import library and the include folder. A build for the MSVC ABI
# (cl, clang-cl, or clang for *-windows-msvc) links lib/<name>.lib, any other
# (mingw-w64) lib/lib<name>.dll.a. Both import the DLLs' plain export names.
get_filename_component(_ludobox_root "${CMAKE_CURRENT_LIST_DIR}/.." ABSOLUTE)

if(MSVC OR CMAKE_C_SIMULATE_ID STREQUAL "MSVC" OR CMAKE_CXX_SIMULATE_ID STREQUAL "MSVC"
   OR CMAKE_C_COMPILER_TARGET MATCHES "-msvc" OR CMAKE_CXX_COMPILER_TARGET MATCHES "-msvc")
  set(_ludobox_implib_format "%s.lib")
else()
  set(_ludobox_implib_format "lib%s.dll.a")
endif()

foreach(_ludobox_module IN ITEMS LbSave LbInstaller)
  if(NOT TARGET Ludobox::${_ludobox_module})
    string(REPLACE "%s" "${_ludobox_module}" _ludobox_implib "${_ludobox_implib_format}")
    add_library(Ludobox::${_ludobox_module} SHARED IMPORTED)
    set_target_properties(Ludobox::${_ludobox_module} PROPERTIES
      IMPORTED_LOCATION "${_ludobox_root}/${_ludobox_module}.dll"
      IMPORTED_IMPLIB "${_ludobox_root}/lib/${_ludobox_implib}"
      INTERFACE_INCLUDE_DIRECTORIES "${_ludobox_root}/include")
  endif()
endforeach()

unset(_ludobox_module)
unset(_ludobox_implib)
unset(_ludobox_implib_format)
unset(_ludobox_root)
