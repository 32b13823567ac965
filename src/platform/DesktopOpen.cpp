/*
 * Passes a target to the program starter's default handler; the folder helpers reduce to the same
 * call.
 */
#include "platform/DesktopOpen.h"

#include "platform/PathHelpers.h"

namespace kestrune {

void OpenWithShell(IProgramStarter& starter, const QString& target) {
    starter.openWithDefaultHandler(target);
}

void ExploreFolder(IProgramStarter& starter, const QString& folder) {
    OpenWithShell(starter, folder);
}

void ExploreContainingFolder(IProgramStarter& starter, const QString& file, PathStyle style) {
    const QString folder = DirectoryOf(file, style);
    // When DirectoryOf gives no folder, "." is opened instead.
    OpenWithShell(starter, folder.isEmpty() ? QStringLiteral(".") : folder);
}

} // namespace kestrune
