#pragma once

#include <QString>

namespace kestrune {

// Defaults that the machine decides where the Windows program had fixed ones. On Windows
// both are null, so the fixed defaults ("C:\", "notepad.exe") hold there.

/// The folder the drawing selector starts in: the user's home folder.
QString machineSourceFolder();

/// A graphical editor that opens a file given on its command line: the first one found on
/// the PATH, else xdg-open.
QString machineTextEditor();

} // namespace kestrune
