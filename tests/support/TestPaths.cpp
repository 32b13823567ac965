/*
 * Returns build and source locations that are fixed at compile time as macros, each wrapped in a
 * QString.
 */
#include "TestPaths.h"

namespace kestrune::test {

QString sourceDir() {
    return QStringLiteral(KESTRUNE_SOURCE_DIR);
}

QString dwgSamplesDir() {
    return QStringLiteral(KESTRUNE_DWG_SAMPLES);
}

QString cliProgram() {
    return QStringLiteral(KESTRUNE_CLI);
}

QString fakeAcadProgram() {
    return QStringLiteral(KESTRUNE_FAKE_ACAD);
}

QString settingsSaverProgram() {
    return QStringLiteral(KESTRUNE_SETTINGS_SAVER);
}

} // namespace kestrune::test
