# The public headers: what a host compiles against, staged under <build>/include/ovelin and
# installed under <prefix>/include/ovelin, so that a host writes #include <ovelin/api/ovelin.h>
# with only <prefix>/include on its include path.
#
# A header is public when it declares something the library exports (OVELIN_API or
# OVELIN_EXTERN_C), or when a public header includes it. A header named *_internal.h is never
# public: configuring fails when a public header includes one, and so it does when a public
# header includes a compiler's intrinsics (<emmintrin.h> and the like). In the staged copy
# every include of one of our headers, "common/image/image.h", becomes
# <ovelin/common/image/image.h>.

# Sets out_var to the public headers of source_dir, as paths relative to it.
function(ovelin_collect_public_headers source_dir out_var)
  file(GLOB_RECURSE all_headers RELATIVE ${source_dir} CONFIGURE_DEPENDS ${source_dir}/*.h)
  # Which headers are public follows from their contents: an edited header configures anew.
  foreach(header IN LISTS all_headers)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${source_dir}/${header})
  endforeach()
  set(public "")
  set(pending "")
  foreach(header IN LISTS all_headers)
    file(STRINGS ${source_dir}/${header} exported REGEX "OVELIN_API|OVELIN_EXTERN_C" LIMIT_COUNT 1)
    if(exported AND NOT header MATCHES "_internal\\.h$")
      list(APPEND pending ${header})
    endif()
  endforeach()
  while(pending)
    list(POP_FRONT pending header)
    if(header IN_LIST public)
      continue()
    endif()
    list(APPEND public ${header})
    file(STRINGS ${source_dir}/${header} intrinsics REGEX "^[ \t]*#[ \t]*include[ \t]+<[a-z0-9]*intrin\\.h>")
    if(intrinsics)
      message(FATAL_ERROR "public header ${header} includes intrinsics: ${intrinsics}")
    endif()
    file(STRINGS ${source_dir}/${header} includes REGEX "^[ \t]*#[ \t]*include[ \t]+\"[^\"]+\"")
    foreach(line IN LISTS includes)
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]+\"([^\"]+)\".*" "\\1" included "${line}")
      if(NOT EXISTS ${source_dir}/${included})
        message(FATAL_ERROR "public header ${header} includes ${included}, which is not a header of src/")
      endif()
      if(included MATCHES "_internal\\.h$")
        message(FATAL_ERROR "public header ${header} includes the internal header ${included}")
      endif()
      list(APPEND pending ${included})
    endforeach()
  endwhile()
  list(SORT public)
  set(${out_var} ${public} PARENT_SCOPE)
endfunction()

# Stages each public header into staged_dir/ovelin with its includes of ours made <ovelin/...>;
# target_name builds them all.
function(ovelin_stage_public_headers source_dir staged_dir target_name headers_var)
  # A header staged before that is no longer public leaves the staging folder.
  file(GLOB_RECURSE earlier RELATIVE ${staged_dir}/ovelin ${staged_dir}/ovelin/*)
  foreach(header IN LISTS earlier)
    if(NOT header IN_LIST ${headers_var})
      file(REMOVE ${staged_dir}/ovelin/${header})
    endif()
  endforeach()
  set(staged "")
  foreach(header IN LISTS ${headers_var})
    set(output ${staged_dir}/ovelin/${header})
    add_custom_command(OUTPUT ${output}
      COMMAND ${CMAKE_COMMAND} -DINPUT=${source_dir}/${header} -DOUTPUT=${output}
              -P ${PROJECT_SOURCE_DIR}/cmake/stage_public_header.cmake
      DEPENDS ${source_dir}/${header} ${PROJECT_SOURCE_DIR}/cmake/stage_public_header.cmake
      COMMENT "Staging public header ${header}" VERBATIM)
    list(APPEND staged ${output})
  endforeach()
  add_custom_target(${target_name} ALL DEPENDS ${staged})
endfunction()
