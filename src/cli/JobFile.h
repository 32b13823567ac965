#pragma once

#include "actions/ActionInputs.h"
#include "actions/SavedJob.h"
#include "CliContext.h"

#include <optional>

namespace kestrune::cli {

/// A job file read over the stored settings. `file` "-" is standard input, its relative
/// paths taken from the folder the command runs in. The problems are listed on standard
/// error, each after "kestrune-cli COMMAND: FILE: ".
std::optional<SavedJob> loadJob(CliContext& ctx, const QString& command, const QString& file);

/// The inputs of a run of `job`: its drawings that are gone are listed on standard error and
/// left out (`gone` counts them); the user script and the settings are the job's.
ActionInputs jobInputs(CliContext& ctx, const QString& command, const SavedJob& job, int& gone);

} // namespace kestrune::cli
