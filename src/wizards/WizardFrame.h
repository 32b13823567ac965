#pragma once

#include "platform/MessageBoxes.h"

namespace kestrune {

/// What every wizard's Create shares around its own lines: the question before the user
/// script is replaced and the box after it was.
namespace wizardframe {

/// Frames each generated block; AutoCAD reads a script line starting with ";" as a comment.
inline const QString kSeparator = QStringLiteral(";-------------");

/// "Warning", Yes/No, warning icon: "Continuing will overwrite any currently displayed script...".
MessageBoxRequest overwriteQuestion();

/// "Done", OK, the exclamation (warning) icon: "The Wizard has created the user-script...".
MessageBoxRequest doneBox();

/// Asks the overwrite question; true only for Yes, so any other answer leaves everything as it was.
bool confirmOverwrite(IMessageBoxes& boxes);

void showDone(IMessageBoxes& boxes);

} // namespace wizardframe

} // namespace kestrune
