#pragma once

#include <QString>

namespace kestrune {

// Defaults that the machine decides where the Windows program had fixed ones. On Windows
// both are null, so the fixed defaults ("C:\", "notepad.exe") hold there.

/// The folder the drawing selector starts in: the user's home folder.
QString machineSourceFolder();

/// A program that opens a file given on its command line in an editor: xdg-open, else the
/// first common editor found on the PATH; empty (not null) when there is none.
QString machineTextEditor();

} // namespace kestrune
