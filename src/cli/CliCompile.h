#pragma once

#include "CliContext.h"

#include <optional>
#include <QString>

namespace kestrune {
class Settings;
}

namespace kestrune::cli {

/// The compile of `compile` and `run`, as "&Create Batch Script" runs it: syntax warnings,
/// the queue check when VerifyFiles is 1 (problems listed, none removed), the script written
/// whole, the Totals counter increased unless Trial Run is set. `output` replaces the stored
/// script location when given. Returns the path written, nothing when the script was not
/// written (the reason is on standard error).
/// With `sessions` above 1 the queue is dealt into that many scripts beside the location
/// (their paths go to `sessionPaths`); the first of them is returned.
std::optional<QString> compileFromStore(CliContext& ctx, const Settings& settings, const QString& command,
                                        const std::optional<QString>& output = std::nullopt, int sessions = 1,
                                        QStringList* sessionPaths = nullptr);

} // namespace kestrune::cli
