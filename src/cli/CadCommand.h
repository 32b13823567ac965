#pragma once

#include "CliContext.h"
#include "settings/Settings.h"

namespace kestrune::cli {

/// `--cad NAME` and a job's `cad:` line: the CAD program found under that name put into
/// `settings`. False, with the reason and the names found on standard error, when none is.
bool applyNamedCad(CliContext& ctx, const QString& command, const QString& name, Settings& settings);

} // namespace kestrune::cli
