# The command-line tests copy the built kestrune-cli into a temporary program directory.
if(TARGET cli_tests)
  add_dependencies(cli_tests kestrune-cli)
endif()
# `run` starts the stand-in CAD program of the launcher tests.
if(TARGET cli_tests AND TARGET fake-acad)
  add_dependencies(cli_tests fake-acad)
endif()
# The window-against-command tests run the same copied program, and the stand-in CAD program.
if(TARGET cli_gui_tests)
  add_dependencies(cli_gui_tests kestrune-cli)
endif()
if(TARGET cli_gui_tests AND TARGET fake-acad)
  add_dependencies(cli_gui_tests fake-acad)
endif()
# SIGKILL at random moments of long runs: a program of its own with a label of its own, so
# that the sanitizer run of the core tests leaves it out and it can be run alone.
if(TARGET kestrune-cli)
  add_executable(cli_kill_tests ${CMAKE_CURRENT_LIST_DIR}/kill/CrashSafeFilesKillTest.cpp)
  set_target_properties(cli_kill_tests PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  target_link_libraries(cli_kill_tests PRIVATE kestrune_test_support GTest::gtest_main)
  target_include_directories(cli_kill_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR})
  add_dependencies(cli_kill_tests kestrune-cli)
  add_test(NAME cli_kill_tests COMMAND cli_kill_tests --gtest_filter=-*AMillion*)
  set_tests_properties(cli_kill_tests PROPERTIES LABELS kill TIMEOUT 300)
  # The million-drawing compile on its own, so that its time does not eat the others' limit.
  add_test(NAME cli_kill_million_tests COMMAND cli_kill_tests --gtest_filter=*AMillion*)
  set_tests_properties(cli_kill_million_tests PROPERTIES LABELS kill TIMEOUT 600)
endif()
