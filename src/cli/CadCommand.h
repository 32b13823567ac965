#pragma once

#include "CliContext.h"
#include "settings/Settings.h"

namespace kestrune::cli {

/// `--cad NAME` and a job's `cad:` line: the CAD program found under that name put into
/// `settings`. False, with the reason and the names found on standard error, when none is,
/// or (with `console`, for a console run) when it has no console program.
bool applyNamedCad(CliContext& ctx, const QString& command, const QString& name, Settings& settings,
                   bool console = false);

} // namespace kestrune::cli
