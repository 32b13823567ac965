#pragma once

#include <QString>

namespace kestrune::test {

// Places in the source tree and the build that the tests read from or start. They are
// handed out by one file so that the folder a clone sits in reaches the compile lines of
// that file alone, and the compiler cache serves every other test file in any clone.

/// The top of the source tree.
QString sourceDir();
/// ../shared/dwg-samples beside the source tree.
QString dwgSamplesDir();
/// The built kestrune-cli.
QString cliProgram();
/// The stand-in CAD program the launcher tests start.
QString fakeAcadProgram();
/// The program that saves the settings until it is killed.
QString settingsSaverProgram();

} // namespace kestrune::test
