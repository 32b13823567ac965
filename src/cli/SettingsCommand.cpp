#include "CliContext.h"

namespace kestrune::cli {

// Placeholder until the 'settings' command lands; reports a usage error.
int runSettings(CliContext& ctx, const QStringList&)
{
    ctx.err << "kestrune-cli: 'settings' is not available yet\n";
    return kUsage;
}

} // namespace kestrune::cli
