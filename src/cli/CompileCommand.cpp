#include "CliContext.h"

namespace kestrune::cli {

// Placeholder until the 'compile' command lands; reports a usage error.
int runCompile(CliContext& ctx, const QStringList&)
{
    ctx.err << "kestrune-cli: 'compile' is not available yet\n";
    return kUsage;
}

} // namespace kestrune::cli
