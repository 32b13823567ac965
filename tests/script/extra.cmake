# The stand-in CAD program that the launcher tests start instead of AutoCAD.
add_executable(fake-acad ${CMAKE_CURRENT_LIST_DIR}/fake_acad.cpp)
if(TARGET script_tests)
  add_dependencies(script_tests fake-acad)
endif()
if(TARGET script_gui_tests)
  add_dependencies(script_gui_tests fake-acad)
endif()
