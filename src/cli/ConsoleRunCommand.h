#pragma once

#include "CliContext.h"

namespace kestrune::cli {

class CommandArguments;
}
namespace kestrune {
struct ConsoleStart;
struct SavedJob;
}
namespace kestrune::cli {

/// `kestrune-cli run --console`, and `run --job FILE` of a console job: one console program
/// per drawing, or with --print-commands the command lines for another job runner. `line`
/// has been parsed. With `job` the run is the job's (its drawings that are gone listed and
/// left out, exit status 3 for them), and the stored queue, script and settings are not
/// read; with `job` or --cad the run folder keeps what it ran on for a resume.
int runConsoleRun(CliContext& ctx, const CommandArguments& line, const SavedJob* job = nullptr);

/// Runs a prepared console run to its end, a line per finished drawing and a summary on
/// standard output; Ctrl+C cancels it. The exit status of `run --console`.
int followConsoleRun(CliContext& ctx, ConsoleStart& start);

} // namespace kestrune::cli
