# The command-line tests copy the built kestrune-cli into a temporary program directory.
if(TARGET cli_tests)
  add_dependencies(cli_tests kestrune-cli)
  target_compile_definitions(cli_tests PRIVATE KESTRUNE_CLI="$<TARGET_FILE:kestrune-cli>")
endif()
# `run` starts the stand-in CAD program of the launcher tests.
if(TARGET cli_tests AND TARGET fake-acad)
  add_dependencies(cli_tests fake-acad)
  target_compile_definitions(cli_tests PRIVATE KESTRUNE_FAKE_ACAD="$<TARGET_FILE:fake-acad>")
endif()
# The window-against-command test runs the same copied program.
if(TARGET cli_gui_tests)
  add_dependencies(cli_gui_tests kestrune-cli)
  target_compile_definitions(cli_gui_tests PRIVATE KESTRUNE_CLI="$<TARGET_FILE:kestrune-cli>")
endif()
