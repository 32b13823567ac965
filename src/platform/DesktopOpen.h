#pragma once

#include "platform/PathStyle.h"
#include "platform/ProgramStarter.h"

#include <QString>

namespace kestrune {

/// Opens a document, folder, or web or mail address with the desktop's default handler.
/// Failures are ignored, as the callers have nothing better to offer.
void OpenWithShell(IProgramStarter& starter, const QString& target);

/// Shows a folder in the file manager ("E&xplore" and its relatives).
void ExploreFolder(IProgramStarter& starter, const QString& folder);
/// Shows the folder that holds a file in the file manager.
void ExploreContainingFolder(IProgramStarter& starter, const QString& file,
                             PathStyle style = hostPathStyle());

} // namespace kestrune
