# Files of src/platform: core (no widgets) and windows.
list(APPEND KESTRUNE_CORE_SOURCES
  platform/PathHelpers.cpp
  platform/TextFile.cpp
  platform/IniSettingsStore.cpp
  platform/UserInfo.cpp)
list(APPEND KESTRUNE_GUI_SOURCES
  platform/QtMessageBoxes.cpp)
