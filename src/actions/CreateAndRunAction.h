#pragma once

#include "actions/ActionFace.h"
#include "actions/ActionInputs.h"
#include "actions/ActionOutcome.h"
#include "platform/PathStyle.h"

namespace kestrune {

/// Create && RUN, as the button, the night run and `kestrune-cli run` run it: the compile
/// (compileQueue, into `Sessions` scripts when that is above 1), then one CAD program started
/// on each script. `AutoCADEXE` empty: "Setup Issue" before anything is compiled. A script
/// that could not be written starts nothing: it would run an earlier batch, or nothing at all.
/// The executable test and the CAD path map are checked after the compile and before the
/// first start; the script path after the script switch (`ScriptSwitch`, "/b" or "-b") is the
/// one the CAD program sees. `style` is the path style of the executable test.
ActionOutcome createAndRun(const ActionInputs& inputs, const ActionServices& services, IActionFace& face,
                           PathStyle style = hostPathStyle());

} // namespace kestrune
