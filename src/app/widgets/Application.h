#pragma once

#include "app/AppServices.h"

#include <memory>

namespace kestrune {

class frmMain;

/// The start-up sequence: the main window is created and loads the settings; unless the
/// program runs from a root directory it gets its caption, is shown, and the program
/// directory is recorded. Returns null when the program must end without a window.
std::unique_ptr<frmMain> startKestrune(AppServices& services);

} // namespace kestrune
