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
install(FILES ${CMAKE_SOURCE_DIR}/README.md DESTINATION .)
# Named after the command, as bash-completion looks it up.
install(FILES ${CMAKE_SOURCE_DIR}/packaging/completion/kestrune-cli.bash DESTINATION bash-completion
  RENAME kestrune-cli)

# The manual pages, from one source and the built kestrune-cli's own help (man/man1, so that
# MANPATH can point at the folder's man).
set(kestrune_man_dir ${CMAKE_BINARY_DIR}/man/man1)
add_custom_command(
  OUTPUT ${kestrune_man_dir}/kestrune.1 ${kestrune_man_dir}/kestrune-cli.1
  COMMAND ${CMAKE_COMMAND} -E make_directory ${kestrune_man_dir}
  COMMAND ${CMAKE_COMMAND} -DCLI=$<TARGET_FILE:kestrune-cli> -DSOURCE=${CMAKE_SOURCE_DIR}/packaging/man/kestrune.man.in
    -DOUT_DIR=${kestrune_man_dir} -DVERSION=${PROJECT_VERSION} -P ${CMAKE_SOURCE_DIR}/cmake/ManPages.cmake
  DEPENDS kestrune-cli ${CMAKE_SOURCE_DIR}/packaging/man/kestrune.man.in ${CMAKE_SOURCE_DIR}/cmake/ManPages.cmake
  COMMENT "Writing the manual pages")
add_custom_target(kestrune_man_pages ALL DEPENDS ${kestrune_man_dir}/kestrune.1 ${kestrune_man_dir}/kestrune-cli.1)
install(FILES ${kestrune_man_dir}/kestrune.1 ${kestrune_man_dir}/kestrune-cli.1 DESTINATION man/man1)

set(CPACK_GENERATOR TGZ)
set(CPACK_PACKAGE_NAME kestrune)
set(CPACK_PACKAGE_VENDOR Kestrune)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Batch scripts for AutoCAD over many drawings")
set(CPACK_PACKAGE_FILE_NAME "kestrune-${PROJECT_VERSION}-linux-${CMAKE_SYSTEM_PROCESSOR}")
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
set(CPACK_STRIP_FILES ON)
include(CPack)
