# The shared library's dynamic symbol table, as a host's loader sees it. Fails when
#  - an operator new or delete is exported (it would replace the host's allocator),
#  - a std, __gnu_cxx or Boost symbol is exported (a host's own copy would take over the
#    library's calls, or the library's the host's),
#  - anything else is exported that is neither a flat function of the C header nor a symbol of
#    the library's namespaces (common, ovelin, hybrid, geometric, geometric_test, platform, and
#    the random generator classes),
#  - a flat function of the C header, or an allocation hook, is not exported,
#  - a symbol the sources mark for export (default visibility in the static library's objects)
#    is missing, because the version script leaves its namespace out.
# Arguments: LIBRARY, NM, READELF, ARCHIVE (the static library), HEADER (the C header).
execute_process(COMMAND ${NM} -D --defined-only ${LIBRARY}
  OUTPUT_VARIABLE table RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "nm failed on ${LIBRARY}")
endif()

# The flat functions the header declares.
file(STRINGS ${HEADER} declarations REGEX "^OVELIN_API ")
set(flat "")
foreach(line IN LISTS declarations)
  if(line MATCHES "([A-Za-z_][A-Za-z0-9_]*)\\(")
    list(APPEND flat ${CMAKE_MATCH_1})
  endif()
endforeach()
list(LENGTH flat flat_count)
if(flat_count LESS 18)
  message(FATAL_ERROR "read only ${flat_count} flat functions from ${HEADER}")
endif()

set(ours "^_Z(N|NK|T[VIST]N)(6common|6ovelin|6hybrid|9geometric|14geometric_test|8platform|12RandomEngine|15RandomGenerator)")
set(ours "${ours}|^_ZT[VIST](12RandomEngine|15RandomGenerator)$")
set(foreign "^_Z(T[VIST])?N?K?(St|9__gnu_cxx|5boost)")

string(REPLACE "\n" ";" lines "${table}")
set(allocator "")
set(foreign_symbols "")
set(stray "")
set(names "")
foreach(line IN LISTS lines)
  if(NOT line MATCHES "^[0-9a-f]* [A-Za-z] ([^ ]+)$")
    continue()
  endif()
  set(name ${CMAKE_MATCH_1})
  list(APPEND names ${name})
  if(name MATCHES "^_Z(nw|na|dl|da)")
    list(APPEND allocator ${name})
  elseif(name MATCHES "${foreign}")
    list(APPEND foreign_symbols ${name})
  elseif(NOT name MATCHES "${ours}")
    list(FIND flat ${name} at)
    if(at EQUAL -1)
      list(APPEND stray ${name})
    endif()
  endif()
endforeach()

if(allocator)
  list(JOIN allocator "\n  " text)
  message(FATAL_ERROR "the library exports allocation operators:\n  ${text}")
endif()
if(foreign_symbols)
  list(LENGTH foreign_symbols count)
  list(JOIN foreign_symbols "\n  " text)
  message(FATAL_ERROR "the library exports ${count} std, __gnu_cxx or Boost symbols:\n  ${text}")
endif()
if(stray)
  list(JOIN stray "\n  " text)
  message(FATAL_ERROR "the library exports symbols outside its flat functions and namespaces:\n  ${text}")
endif()

foreach(name IN LISTS flat _ZN6common13hooked_mallocEm _ZN6common11hooked_freeEPv
        _ZN6common15get_malloc_hookEv _ZN6common15set_malloc_hookEPFPvmPFS0_mEE)
  list(FIND names ${name} at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the library does not export ${name}")
  endif()
endforeach()

# What the objects would export by their visibility alone, less the foreign instances.
execute_process(COMMAND ${READELF} -sW ${ARCHIVE} OUTPUT_VARIABLE objects RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "readelf failed on ${ARCHIVE}")
endif()
string(REGEX MATCHALL "[^\n]*(GLOBAL|WEAK) +DEFAULT +[0-9]+ [^\n]*" marked "${objects}")
set(hidden "")
foreach(line IN LISTS marked)
  string(REGEX REPLACE ".* " "" name "${line}")
  if(name MATCHES "^_Z(nw|na|dl|da)" OR name MATCHES "${foreign}" OR NOT name MATCHES "^_Z(T[VIST])?NK?[0-9]")
    continue()
  endif()
  list(FIND names ${name} at)
  if(at EQUAL -1)
    list(APPEND hidden ${name})
  endif()
endforeach()
if(hidden)
  list(REMOVE_DUPLICATES hidden)
  list(JOIN hidden "\n  " text)
  message(FATAL_ERROR "marked for export but left out by the version script:\n  ${text}")
endif()
list(LENGTH names count)
message(STATUS "${count} exported symbols, ${flat_count} of them flat functions; nothing foreign")
