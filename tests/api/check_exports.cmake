# Fails when the shared library exports an operator new or delete (which would replace the
# host's allocator) or hides one of the flat functions a host resolves by name.
execute_process(COMMAND ${NM} -D --defined-only ${LIBRARY}
  OUTPUT_VARIABLE symbols RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "nm failed on ${LIBRARY}")
endif()
string(REGEX MATCHALL "[^\n]* _Z(nw|na|dl|da)[^\n]*" allocator "${symbols}")
if(allocator)
  message(FATAL_ERROR "the library exports allocation operators:\n${allocator}")
endif()
foreach(name ovelin_get_version_number ovelin_get_branch_name ovelin_get_sha
             lsd_create destroy_lsd search_for_line_segments clean_lines
             create_blob_calculator delete_blob_calculator set_neighborhood perform_blob_formulation
             calculate_label_image create_scale_img create_scale_img_only obtain_blob_contours_one_by_one
             obtain_blob_dimension_histogram obtain_blob_top_points obtain_runs_image)
  if(NOT symbols MATCHES " T ${name}\n")
    message(FATAL_ERROR "the library does not export ${name}")
  endif()
endforeach()
string(REGEX MATCHALL " [TtWw] [^\n]*" all_functions "${symbols}")
list(LENGTH all_functions count)
message(STATUS "${count} exported functions, no allocation operators")
