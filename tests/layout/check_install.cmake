# The installed package as a host sees it: installs the build into a fresh prefix, then
# compiles a C host of the flat functions and a C++ unit that includes every installed header,
# both with nothing of ours on the include path but <prefix>/include, and reads the pkg-config
# file. Fails when an installed header needs an internal one or a header outside the install.
# With CXX_HOST and NM it also builds a C++ host at -O0 (CXX_HOST beside a unit of every
# installed header) against the installed library alone and runs it, and fails when an inline
# function of an installed header calls one of ours the library does not export (every inline
# function emitted by -fkeep-inline-functions, its references read with NM).
#   cmake -DBUILD_DIR=... -DPREFIX=... -DCC=... -DCXX=... [-DHOST_FLAGS=...]
#         [-DCXX_HOST=... -DNM=...] -P check_install.cmake
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX}
                RESULT_VARIABLE status OUTPUT_QUIET)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "installing into ${PREFIX} failed")
endif()

file(GLOB_RECURSE installed RELATIVE ${PREFIX}/include ${PREFIX}/include/*)
list(LENGTH installed count)
if(count LESS 20)
  message(FATAL_ERROR "only ${count} files installed under ${PREFIX}/include")
endif()
set(every "")
foreach(header IN LISTS installed)
  if(NOT header MATCHES "^ovelin/.*\\.h$")
    message(FATAL_ERROR "installed outside include/ovelin or not a header: ${header}")
  endif()
  if(header MATCHES "_internal\\.h$" OR header MATCHES "bit_tables\\.h$|quick_sauvola_worker\\.h$|sampling_rules\\.h$")
    message(FATAL_ERROR "internal header installed: ${header}")
  endif()
  string(APPEND every "#include <${header}>\n")
endforeach()

file(WRITE ${PREFIX}/host/every_header.h "${every}")
file(WRITE ${PREFIX}/host/every_header.cpp "#include \"every_header.h\"\nint main() { return 0; }\n")
file(WRITE ${PREFIX}/host/host.c "#include <ovelin/api/ovelin.h>\nint main(void) { return ovelin_get_version_number() == 0; }\n")
execute_process(COMMAND ${CXX} -std=c++17 -fsyntax-only -Wall -Wextra -Werror -I${PREFIX}/include
                        ${PREFIX}/host/every_header.cpp RESULT_VARIABLE status ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the installed headers do not compile with only ${PREFIX}/include:\n${errors}")
endif()
execute_process(COMMAND ${CC} -std=c11 -pedantic -Wall -Werror ${HOST_FLAGS} -I${PREFIX}/include ${PREFIX}/host/host.c
                        -o ${PREFIX}/host/host -L${PREFIX}/lib -lovelin
                RESULT_VARIABLE status ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "a C host does not build against the install:\n${errors}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E env LD_LIBRARY_PATH=${PREFIX}/lib ${PREFIX}/host/host
                RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the C host built against the install failed: ${status}")
endif()

execute_process(COMMAND ${CMAKE_COMMAND} -E env PKG_CONFIG_PATH=${PREFIX}/lib/pkgconfig
                        pkg-config --cflags --libs ovelin
                OUTPUT_VARIABLE flags RESULT_VARIABLE status OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT status EQUAL 0 OR NOT flags MATCHES "-I${PREFIX}/lib/pkgconfig/../../include" OR NOT flags MATCHES "-lovelin")
  message(FATAL_ERROR "pkg-config gives '${flags}' for the install in ${PREFIX}")
endif()

if(NOT CXX_HOST)
  return()
endif()
file(WRITE ${PREFIX}/host/every_header_unit.cpp "#include \"every_header.h\"\n")
execute_process(COMMAND ${CXX} -std=c++17 -O0 -fkeep-inline-functions -w -I${PREFIX}/include
                        -c ${PREFIX}/host/every_header_unit.cpp -o ${PREFIX}/host/every_inline_function.o
                RESULT_VARIABLE status ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the installed headers do not compile with every inline function:\n${errors}")
endif()
execute_process(COMMAND ${NM} -u ${PREFIX}/host/every_inline_function.o OUTPUT_VARIABLE needed RESULT_VARIABLE status)
execute_process(COMMAND ${NM} -D --defined-only ${PREFIX}/lib/libovelin.so OUTPUT_VARIABLE exported
                RESULT_VARIABLE status_library)
if(NOT status EQUAL 0 OR NOT status_library EQUAL 0)
  message(FATAL_ERROR "nm failed on the inline functions or on the installed library")
endif()
string(REGEX MATCHALL "_Z(N|NK|T[VIST]N)(6common|6ovelin|6hybrid|9geometric|14geometric_test|8platform|12RandomEngine|15RandomGenerator)[^\n]*"
       ours "${needed}")
set(missing "")
foreach(name IN LISTS ours)
  string(FIND "${exported}" " ${name}\n" at)
  if(at EQUAL -1)
    list(APPEND missing ${name})
  endif()
endforeach()
if(missing)
  list(JOIN missing "\n  " text)
  message(FATAL_ERROR "inline functions of the installed headers call what the library does not export:\n  ${text}")
endif()

execute_process(COMMAND ${CXX} -std=c++17 -O0 -Wall -Wextra -Werror ${HOST_FLAGS} -I${PREFIX}/include ${CXX_HOST}
                        ${PREFIX}/host/every_header_unit.cpp -o ${PREFIX}/host/class_interface_host
                        -L${PREFIX}/lib -lovelin
                RESULT_VARIABLE status ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "a C++ host at -O0 does not build against the install:\n${errors}")
endif()
# Blocks cross the class interface both ways (see the test cxx_host_class_interface_host).
execute_process(COMMAND ${CMAKE_COMMAND} -E env LD_LIBRARY_PATH=${PREFIX}/lib
                        "ASAN_OPTIONS=$ENV{ASAN_OPTIONS}:alloc_dealloc_mismatch=0" ${PREFIX}/host/class_interface_host
                RESULT_VARIABLE status ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the C++ host at -O0 failed (${status}):\n${errors}")
endif()
