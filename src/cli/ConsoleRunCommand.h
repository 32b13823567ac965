#pragma once

#include "CliContext.h"

namespace kestrune::cli {

class CommandArguments;
}
namespace kestrune {
struct ConsoleStart;
}
namespace kestrune::cli {

/// `kestrune-cli run --console`: one console program per drawing, or with --print-commands
/// the command lines for another job runner. `line` has been parsed.
int runConsoleRun(CliContext& ctx, const CommandArguments& line);

/// Runs a prepared console run to its end, a line per finished drawing and a summary on
/// standard output; Ctrl+C cancels it. The exit status of `run --console`.
int followConsoleRun(CliContext& ctx, ConsoleStart& start);

} // namespace kestrune::cli
