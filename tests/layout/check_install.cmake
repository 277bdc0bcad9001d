# The installed package as a host sees it: installs the build into a fresh prefix, then
# compiles a C host of the flat functions and a C++ unit that includes every installed header,
# both with nothing of ours on the include path but <prefix>/include, and reads the pkg-config
# file. Fails when an installed header needs an internal one or a header outside the install.
#   cmake -DBUILD_DIR=... -DPREFIX=... -DCC=... -DCXX=... [-DHOST_FLAGS=...] -P check_install.cmake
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

file(WRITE ${PREFIX}/host/every_header.cpp "${every}int main() { return 0; }\n")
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
