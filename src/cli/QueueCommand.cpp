#include "CliContext.h"

namespace kestrune::cli {

// Placeholder until the 'queue' command lands; reports a usage error.
int runQueue(CliContext& ctx, const QStringList&)
{
    ctx.err << "kestrune-cli: 'queue' is not available yet\n";
    return kUsage;
}

} // namespace kestrune::cli
