#pragma once

#include "CliContext.h"

namespace kestrune::cli {

class CommandArguments;

/// `kestrune-cli run --console`: one console program per drawing, or with --print-commands
/// the command lines for another job runner. `line` has been parsed.
int runConsoleRun(CliContext& ctx, const CommandArguments& line);

} // namespace kestrune::cli
