#pragma once

#include "CliContext.h"

#include <span>

namespace kestrune::cli {

/// One command of kestrune-cli: the word that names it, its line in the usage text and the
/// function that takes the arguments after that word.
struct CliCommand {
    const char* name;
    int (*run)(CliContext& ctx, const QStringList& args);
    const char* summary;
};

/// Every command, in the order the usage text lists them.
std::span<const CliCommand> commandTable();
const CliCommand* findCommand(const QString& name);
/// The text `kestrune-cli --help` prints.
QString programUsage();

} // namespace kestrune::cli
