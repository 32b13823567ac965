#pragma once

#include "app/AppServices.h"

#include <functional>
#include <memory>

namespace kestrune {

class frmMain;

/// What other windows add to the start-up sequence.
struct StartupHooks {
    /// Runs on the new main window before its settings are loaded: the place to set its
    /// hooks and connect menu items.
    std::function<void(frmMain&)> wire;
    /// Runs once the settings are loaded, before the window is shown: the place to create the
    /// windows that start hidden and take their fields from the loaded settings.
    std::function<void(frmMain&)> afterLoad;
    /// Shows the tip of the day modally when TipsShow is 1; start-up waits until it closes.
    std::function<void(frmMain&)> showTipOfTheDay;
};

/// The start-up sequence: the main window is created and loads the settings; unless the
/// program runs from a root directory it gets its caption, is shown, the tip of the day
/// follows when asked for, and the program directory is recorded. Returns null when the
/// program must end without a window.
std::unique_ptr<frmMain> startKestrune(AppServices& services, const StartupHooks& hooks = {});

} // namespace kestrune
