#include "CliContext.h"

namespace kestrune::cli {

// Placeholder until the 'script' command lands; reports a usage error.
int runScript(CliContext& ctx, const QStringList&)
{
    ctx.err << "kestrune-cli: 'script' is not available yet\n";
    return kUsage;
}

} // namespace kestrune::cli
