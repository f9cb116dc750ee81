# The 32-bit lane runs its tests on the DLLs that ship: every build of the lane
# brings the release zip up to date (tools/dist.sh, the dist lane) and takes
# the DLLs out of it into bin/, where the hosts and the exports suite load them.
include_guard(GLOBAL)
set(LB_DIST_ZIP ${PROJECT_SOURCE_DIR}/dist/ludobox-native-${PROJECT_VERSION}-win32.zip)
add_custom_target(lb_shipped_dlls ALL
                  COMMAND env -u MAKEFLAGS -u MAKELEVEL -u MFLAGS bash ${PROJECT_SOURCE_DIR}/tools/dist.sh
                  COMMAND python3 ${PROJECT_SOURCE_DIR}/tools/unpack-dist.py ${LB_DIST_ZIP}
                          ${CMAKE_BINARY_DIR}/bin
                  COMMENT "Shipped DLLs: the release zip, and its DLLs in bin/"
                  VERBATIM)
