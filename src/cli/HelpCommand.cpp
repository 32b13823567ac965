#include "CliContext.h"
#include "CommandArguments.h"
#include "CommandTable.h"

namespace kestrune::cli {

// Every command prints its own help for --help; `help COMMAND` only forwards, so the two
// never differ.
int runHelp(CliContext& ctx, const QStringList& args) {
    if (args.isEmpty() || (args.size() == 1 && (args.first() == QStringLiteral("--help") ||
                                                 args.first() == QStringLiteral("-h")))) {
        ctx.out << programUsage();
        return kOk;
    }
    if (args.size() != 1) {
        ctx.err << usageErrorText(QStringLiteral("help"), QStringLiteral("help takes one COMMAND"));
        return kUsage;
    }
    const CliCommand* command = findCommand(args.first());
    if (!command || command->run == &runHelp) {
        ctx.err << usageErrorText(QStringLiteral("help"),
                                  QStringLiteral("unknown command '%1'").arg(args.first()));
        return kUsage;
    }
    return command->run(ctx, {QStringLiteral("--help")});
}

} // namespace kestrune::cli
