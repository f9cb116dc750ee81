# Runs the lane's Windows programs under Wine. The lane owns a private prefix
# inside the build tree; one wineserver is kept alive for a test run (the
# "wine" fixture) so that each program start stays cheap.
set(LB_WINE_PREFIX ${CMAKE_BINARY_DIR}/wine-prefix)
if(LB_LANE STREQUAL "win32")
  set(LB_WINE_LOADER /usr/lib/wine/wine)
  set(LB_WINE_TIMEOUT 1500)
else()
  set(LB_WINE_LOADER /usr/lib/wine/wine64)
  set(LB_WINE_TIMEOUT 600)
endif()
set(LB_WINE_RUN ${CMAKE_SOURCE_DIR}/tools/wine-run.sh ${LB_WINE_PREFIX} ${LB_WINE_LOADER})
set(CMAKE_CROSSCOMPILING_EMULATOR ${LB_WINE_RUN})

add_test(NAME ${LB_LANE}.wine-start
         COMMAND ${CMAKE_SOURCE_DIR}/tools/wine-prefix.sh start ${LB_WINE_PREFIX} ${LB_WINE_LOADER})
set_tests_properties(${LB_LANE}.wine-start PROPERTIES FIXTURES_SETUP wine TIMEOUT 900)
add_test(NAME ${LB_LANE}.wine-stop
         COMMAND ${CMAKE_SOURCE_DIR}/tools/wine-prefix.sh stop ${LB_WINE_PREFIX} ${LB_WINE_LOADER})
set_tests_properties(${LB_LANE}.wine-stop PROPERTIES FIXTURES_CLEANUP wine)

# Registers a test that runs under Wine with the lane's kept-alive wineserver.
function(lb_add_wine_test name)
  add_test(NAME ${LB_LANE}.${name} COMMAND ${ARGN})
  set_tests_properties(${LB_LANE}.${name} PROPERTIES FIXTURES_REQUIRED wine
                                                     TIMEOUT ${LB_WINE_TIMEOUT})
endfunction()
