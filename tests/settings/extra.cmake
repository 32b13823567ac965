# A program that saves the settings until it is killed, for the tests of interrupted saves.
add_executable(settings-saver ${CMAKE_CURRENT_LIST_DIR}/settings_saver.cpp)
target_link_libraries(settings-saver PRIVATE kestrune_test_support)
set_target_properties(settings-saver PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
if(TARGET settings_tests)
  add_dependencies(settings_tests settings-saver)
endif()
