# Fails when a source includes one of our headers from a folder above its own: every include
# points down the layers, so an area never depends on the program that uses it.
# The folders from the bottom up; a file may include its own folder and any folder below it.
set(layers
  platform settings queue dwg script wizards library shell actions cli
  platform/widgets gui queue/widgets dwg/widgets script/widgets wizards/widgets library/widgets
  shell/widgets app)
file(STRINGS "${LIST_FILE}" sources)
set(offenders "")
foreach(src IN LISTS sources)
  file(RELATIVE_PATH rel "${SRC_DIR}" "${src}")
  get_filename_component(folder "${rel}" DIRECTORY)
  list(FIND layers "${folder}" own)
  if(own EQUAL -1)
    list(APPEND offenders "${rel}: its folder '${folder}' has no layer (add it to cmake/CheckLayers.cmake)")
    continue()
  endif()
  file(STRINGS "${src}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"[a-z]+/")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*$" "\\1" header "${line}")
    get_filename_component(to "${header}" DIRECTORY)
    list(FIND layers "${to}" theirs)
    if(theirs EQUAL -1)
      continue() # not one of ours (a Qt or system header written with quotes)
    endif()
    if(theirs GREATER own)
      list(APPEND offenders "${rel} (${folder}) includes ${header} (${to}, a higher layer)")
    endif()
  endforeach()
endforeach()
if(offenders)
  string(REPLACE ";" "\n" msg "${offenders}")
  message(FATAL_ERROR "Includes must point down the layers:\n${msg}")
endif()
