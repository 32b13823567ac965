#pragma once

#include "settings/AppEnvironment.h"

#include <QString>

namespace kestrune {

/// The first folder the program saves into that this user cannot write to: the program
/// directory, then DATA and SCRIPTS when they are there; empty when all of them can be
/// written. A folder on a read-only file system counts as unwritable for the administrator
/// too.
QString unwritableProgramFolder(const AppEnvironment& env);

/// What the program says once at start-up when `folder` cannot be written.
QString programFolderNotWritableText(const QString& folder);

} // namespace kestrune
