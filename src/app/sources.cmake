# Files of src/app: core (no widgets) and windows.
list(APPEND KESTRUNE_CORE_SOURCES
  app/AppEnvironment.cpp
  app/NumberText.cpp
  app/Settings.cpp
  app/SettingsIO.cpp
  app/SettingsSchema.cpp
  app/WorkingState.cpp)
list(APPEND KESTRUNE_GUI_SOURCES
  app/frmMain.cpp
  app/Application.cpp)
