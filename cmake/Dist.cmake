# The release zip of the dist lane: dist/ludobox-native-<version>-win32.zip with
# the stripped DLLs, their import libraries for MSVC and MinGW linkers, the
# CMake package, the public headers, the .def files, INTEGRATING.md and
# SHA256SUMS, and beside it the symbols archive with the unstripped DLLs and
# their PDB files.
set(LB_DIST_DIR ${PROJECT_SOURCE_DIR}/dist)
find_program(LB_LLVM_DLLTOOL llvm-dlltool REQUIRED)
find_program(LB_MINGW_DLLTOOL ${LB_MINGW_TRIPLE}-dlltool REQUIRED)
configure_file(${PROJECT_SOURCE_DIR}/cmake/package/LudoboxConfigVersion.cmake.in
               ${CMAKE_BINARY_DIR}/package/LudoboxConfigVersion.cmake @ONLY)
add_custom_target(dist_zip ALL
                  COMMAND python3 ${PROJECT_SOURCE_DIR}/tools/make-dist.py
                          --version ${PROJECT_VERSION}
                          --strip ${CMAKE_STRIP}
                          --out ${LB_DIST_DIR}
                          --dll $<TARGET_FILE:LbSave> --dll $<TARGET_FILE:LbInstaller>
                          --pdb $<TARGET_FILE_DIR:LbSave>/LbSave.pdb
                          --pdb $<TARGET_FILE_DIR:LbInstaller>/LbInstaller.pdb
                          --def ${CMAKE_BINARY_DIR}/save/LbSave.def
                          --def ${CMAKE_BINARY_DIR}/installer/LbInstaller.def
                          --include ${PROJECT_SOURCE_DIR}/include
                          --doc ${PROJECT_SOURCE_DIR}/INTEGRATING.md
                          --cmake ${PROJECT_SOURCE_DIR}/cmake/package/LudoboxConfig.cmake
                          --cmake ${CMAKE_BINARY_DIR}/package/LudoboxConfigVersion.cmake
                          --mingw-dlltool ${LB_MINGW_DLLTOOL}
                          --llvm-dlltool ${LB_LLVM_DLLTOOL}
                  DEPENDS LbSave LbInstaller
                  COMMENT "Release zip (in ${LB_DIST_DIR} unless LB_DIST_OUT names another folder)"
                  VERBATIM)
