# Checks a lane's built DLLs: exactly the expected export names, undecorated,
# and imports from system DLLs only (no mingw run-time DLL).
# The expected names are the exports the public headers declare.
include(${CMAKE_CURRENT_LIST_DIR}/Exports.cmake)
lb_header_exports(${CMAKE_CURRENT_LIST_DIR}/../include/ludobox/LbSave.h expected_LbSave unused)
lb_header_exports(${CMAKE_CURRENT_LIST_DIR}/../include/ludobox/LbInstaller.h expected_LbInstaller
                  unused)
set(system_dlls "ADVAPI32.dll;KERNEL32.dll;USER32.dll;msvcrt.dll;GDI32.dll;COMCTL32.dll")

function(check_dll path name)
  execute_process(COMMAND ${OBJDUMP} -p ${path} OUTPUT_VARIABLE dump RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "objdump failed on ${path}")
  endif()
  # Export names: the lines of the "[Ordinal/Name Pointer] Table" section.
  string(REGEX MATCH "\\[Ordinal/Name Pointer\\] Table[^\n]*\n(([ \t]+\\[[ 0-9]+\\][^\n]*\n)*)" table "${dump}")
  # Drop the "[   n] " prefixes (brackets would confuse CMake's lists), then split lines.
  string(REGEX REPLACE "[ \t]*\\[[ 0-9]+\\][ \t]+" "" table "${CMAKE_MATCH_1}")
  string(STRIP "${table}" table)
  string(REPLACE "\n" ";" names "${table}")
  list(SORT names)
  set(want ${expected_${name}})
  list(SORT want)
  if(NOT names STREQUAL want)
    message(FATAL_ERROR "${name}: exports are '${names}', expected '${want}'")
  endif()
  string(REGEX MATCHALL "DLL Name: [^\n]+" imports "${dump}")
  foreach(line IN LISTS imports)
    string(REGEX REPLACE "DLL Name: " "" dll "${line}")
    string(STRIP "${dll}" dll)
    list(FIND system_dlls "${dll}" at)
    if(at EQUAL -1)
      message(FATAL_ERROR "${name} imports ${dll}, which is not a system DLL")
    endif()
  endforeach()
  message(STATUS "${name}: exports ${names}; imports system DLLs only")
endfunction()

# No allocation in the modules can throw: the C++ run-time's exception
# machinery (and its emergency pool, whose lock the thread library makes on
# the heap) is not linked in at all, and operator new is the modules' own.
# Read from the symbols of a DLL that keeps them (NM), or, for the release's
# stripped DLLs, from the public symbols of their PDB files (PDBUTIL with
# SAVE_SYMBOLS, INSTALLER_SYMBOLS): every external symbol the linker saw. On
# i686 a C symbol carries a leading underscore (___cxa_throw).
set(exception_symbols __cxa_allocate_exception __cxa_throw _Unwind_RaiseException)
function(check_no_exceptions path name)
  if(path MATCHES "[.]pdb$")
    execute_process(COMMAND ${PDBUTIL} dump -publics ${path} OUTPUT_VARIABLE symbols RESULT_VARIABLE rc)
    set(before "`")
    set(after "`")
  else()
    execute_process(COMMAND ${NM} ${path} OUTPUT_VARIABLE symbols RESULT_VARIABLE rc)
    set(before " ")
    set(after "\n")
  endif()
  if(NOT rc EQUAL 0 OR NOT symbols MATCHES "AllocateBlock")
    message(FATAL_ERROR "${name}: no symbols to read in ${path} (the tool failed, or the DLL is stripped)")
  endif()
  foreach(symbol IN LISTS exception_symbols)
    if("${symbols}\n" MATCHES "${before}_?${symbol}${after}")
      message(FATAL_ERROR "${name} links ${symbol}: an allocation could throw")
    endif()
  endforeach()
  message(STATUS "${name}: no exception machinery linked")
endfunction()

# The file of a DLL's symbols: the DLL itself unless given, a pattern (the
# symbol store's folder of the GUID and age) naming one file.
function(symbols_file var dll)
  if(NOT ${var})
    set(${var} ${dll} PARENT_SCOPE)
    return()
  endif()
  file(GLOB found ${${var}})
  list(LENGTH found count)
  if(NOT count EQUAL 1)
    message(FATAL_ERROR "not one file of symbols at ${${var}}: '${found}'")
  endif()
  set(${var} ${found} PARENT_SCOPE)
endfunction()

check_dll(${SAVE_DLL} LbSave)
check_dll(${INSTALLER_DLL} LbInstaller)
symbols_file(SAVE_SYMBOLS ${SAVE_DLL})
symbols_file(INSTALLER_SYMBOLS ${INSTALLER_DLL})
check_no_exceptions(${SAVE_SYMBOLS} LbSave)
check_no_exceptions(${INSTALLER_SYMBOLS} LbInstaller)
