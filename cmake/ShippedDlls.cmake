# The 32-bit lane runs its tests on the DLLs that ship, signed: every build of
# the lane brings its own release zip up to date (tools/dist.sh, the dist lane)
# in its build tree, signed with a throwaway key made there
# (tools/make-test-signer.sh), and takes the DLLs out of it into bin/, where
# the hosts and the exports suite load them. The zip goes to the lane's own
# dist/ folder, never to the source tree's, where make dist leaves the
# release.
include_guard(GLOBAL)
set(LB_LANE_DIST_DIR ${CMAKE_BINARY_DIR}/dist)
set(LB_DIST_ZIP ${LB_LANE_DIST_DIR}/ludobox-native-${PROJECT_VERSION}-win32.zip)
set(LB_DIST_SYMBOLS_ZIP ${LB_LANE_DIST_DIR}/ludobox-native-${PROJECT_VERSION}-win32-symbols.zip)
set(LB_TEST_SIGNER_DIR ${CMAKE_BINARY_DIR}/signer)
# The environment of a signed make dist with that key: every other signing
# setting of the caller's environment left out (no time-stamp server: these
# machines have no network), and a fixed signing time, so that two signed
# builds give the same bytes.
set(LB_TEST_SIGN_ENV
    env -u LB_SIGN_CERT -u LB_SIGN_KEY -u LB_SIGN_URL -u LB_SIGN_TIMESTAMP_URL
    LB_SIGN_PFX=${LB_TEST_SIGNER_DIR}/signer.pfx LB_SIGN_PASS_FILE=${LB_TEST_SIGNER_DIR}/signer.pass
    SOURCE_DATE_EPOCH=1767225600)
add_custom_target(lb_shipped_dlls ALL
                  COMMAND bash ${PROJECT_SOURCE_DIR}/tools/make-test-signer.sh ${LB_TEST_SIGNER_DIR}
                  COMMAND ${LB_TEST_SIGN_ENV} env -u MAKEFLAGS -u MAKELEVEL -u MFLAGS
                          bash ${PROJECT_SOURCE_DIR}/tools/dist.sh ${LB_LANE_DIST_DIR}
                  COMMAND python3 ${PROJECT_SOURCE_DIR}/tools/unpack-dist.py ${LB_DIST_ZIP}
                          ${CMAKE_BINARY_DIR}/bin
                  COMMENT "Shipped DLLs: the lane's signed release zip, and its DLLs in bin/"
                  VERBATIM)
