# Fails when a core source or header includes a widget header: the core library must stay usable
# without a display (command-line tool, core tests).
file(STRINGS "${LIST_FILE}" sources)
set(offenders "")
foreach(src IN LISTS sources)
  file(STRINGS "${src}" hits REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"](QtWidgets/|QtWidgets>|Q(Widget|Dialog|MainWindow|MessageBox|Application|PushButton|LineEdit|TextEdit|PlainTextEdit|Label|CheckBox|RadioButton|ComboBox|ListView|TreeView|TabWidget|Menu|MenuBar|FileDialog|Layout|BoxLayout|GridLayout|FormLayout|ScrollArea|GroupBox|FileSystemModel|Splitter|StatusBar|ToolBar|AbstractButton|Frame)>)")
  if(hits)
    list(APPEND offenders "${src}: ${hits}")
  endif()
  # Our own window headers count as widget headers too.
  file(STRINGS "${src}" own_hits REGEX "^[ \t]*#[ \t]*include[ \t]*\"(gui/|[a-z]+/widgets/)")
  if(own_hits)
    list(APPEND offenders "${src}: ${own_hits}")
  endif()
endforeach()
if(offenders)
  string(REPLACE ";" "\n" msg "${offenders}")
  message(FATAL_ERROR "Core sources must not include widget headers:\n${msg}")
endif()
