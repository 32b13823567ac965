# The release folder: installed into a folder whose name holds a blank, a quote, a dollar sign,
# a percent sign and a backslash, it must run from there and its menu entry must point there.
if(TARGET kestrune-cli)
  add_test(NAME packaging.release_folder
    COMMAND ${CMAKE_CURRENT_LIST_DIR}/release_folder_test.sh ${CMAKE_BINARY_DIR} ${CMAKE_SOURCE_DIR})
  set_tests_properties(packaging.release_folder PROPERTIES LABELS core)
endif()

# The bash completion against the built kestrune-cli.
if(TARGET kestrune-cli)
  add_test(NAME packaging.completion
    COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/completion_test.sh ${CMAKE_BINARY_DIR} ${CMAKE_SOURCE_DIR})
  set_tests_properties(packaging.completion PROPERTIES LABELS core)
endif()
