#pragma once

#include "settings/Settings.h"
#include "platform/SettingsStore.h"

#include <QString>

namespace kestrune {

/// What the options window's "Console" page holds.
struct ConsoleOptionsForm {
    QString exe;     ///< tbConsoleEXE
    QString args;    ///< tbConsoleArgs
    QString timeout; ///< tbConsoleTimeout, whole seconds
    QString jobs;    ///< tbConsoleJobs
};

ConsoleOptionsForm ConsoleOptionsFormFrom(const Settings& settings);

/// OK's effect on the "Console" settings: the values that changed are set and stored in one
/// write (none when nothing changed, so the other options' store writes stay as they were).
/// A time-out that is no whole number from 0 to 32767, or a number of drawings at once that is
/// none from 1 to 64, keeps its previous value.
void ApplyConsoleOptions(const ConsoleOptionsForm& form, Settings& settings, ISettingsStore& store);

} // namespace kestrune
