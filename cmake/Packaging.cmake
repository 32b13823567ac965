# The portable release: one folder holding both programs, the folders that ship beside them,
# the desktop entry, its icons and the script that adds them to the user's menu. The program
# finds DATA, SCRIPTS, LISP and help beside its own file, so the folder runs wherever it is
# unpacked.
include(GNUInstallDirs)

set(kestrune_release_programs kestrune-cli)
if(TARGET kestrune)
  list(PREPEND kestrune_release_programs kestrune)
endif()
install(TARGETS ${kestrune_release_programs} RUNTIME DESTINATION .)
install(DIRECTORY ${CMAKE_SOURCE_DIR}/dist/ DESTINATION . PATTERN ".keep" EXCLUDE)
# Empty folders are part of the layout: the program expects them and never creates them.
install(DIRECTORY DESTINATION DATA)
install(DIRECTORY DESTINATION SCRIPTS)
install(DIRECTORY DESTINATION LISP)
install(DIRECTORY DESTINATION help)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/kestrune.desktop DESTINATION .)
install(PROGRAMS ${CMAKE_SOURCE_DIR}/packaging/install-desktop-entry DESTINATION .)
install(DIRECTORY ${CMAKE_SOURCE_DIR}/packaging/icons DESTINATION .)

set(CPACK_GENERATOR TGZ)
set(CPACK_PACKAGE_NAME kestrune)
set(CPACK_PACKAGE_VENDOR Kestrune)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Batch scripts for AutoCAD over many drawings")
set(CPACK_PACKAGE_FILE_NAME "kestrune-${PROJECT_VERSION}-linux-${CMAKE_SYSTEM_PROCESSOR}")
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
set(CPACK_STRIP_FILES ON)
include(CPack)
