# The one list of exports: the functions the public headers declare. A
# declaration of an export stands on a line of its own at the start of the
# line, as "<type> LUDOBOX_STDCALL Name(arguments);" or with LUDOBOX_CDECL;
# the function types inside the tables are indented and are no exports.

# lb_header_exports(HEADER NAMES_VAR DEF_VAR): NAMES_VAR gets the export
# names; DEF_VAR the EXPORTS lines of a .def file that gives each its plain,
# undecorated name (on i686 a stdcall export is "Name = Name@<argument bytes>").
function(lb_header_exports header names_var def_var)
  file(READ ${header} text)
  string(REGEX MATCHALL
         "\n[A-Za-z_][A-Za-z0-9_ ]*[*]* *LUDOBOX_(STDCALL|CDECL) [A-Za-z_][A-Za-z0-9_]*[(][^)]*[)]"
         declarations "${text}")
  set(names "")
  set(lines "")
  foreach(declaration IN LISTS declarations)
    string(REGEX MATCH "LUDOBOX_(STDCALL|CDECL) ([A-Za-z_][A-Za-z0-9_]*)[(]([^)]*)[)]" _
                 "${declaration}")
    set(convention ${CMAKE_MATCH_1})
    set(name ${CMAKE_MATCH_2})
    string(STRIP "${CMAKE_MATCH_3}" arguments)
    list(APPEND names ${name})
    if(convention STREQUAL "STDCALL" AND LB_STDCALL_DECORATED)
      # Every argument of the exports is one 32-bit word.
      set(count 0)
      if(NOT arguments STREQUAL "" AND NOT arguments STREQUAL "void")
        string(REGEX MATCHALL "," commas "${arguments}")
        list(LENGTH commas count)
        math(EXPR count "${count} + 1")
      endif()
      math(EXPR bytes "${count} * 4")
      string(APPEND lines "    ${name} = ${name}@${bytes}\n")
    else()
      string(APPEND lines "    ${name}\n")
    endif()
  endforeach()
  if(names STREQUAL "")
    message(FATAL_ERROR "no exports declared in ${header}")
  endif()
  set(${names_var} ${names} PARENT_SCOPE)
  set(${def_var} "${lines}" PARENT_SCOPE)
endfunction()
