#pragma once

#include "script/BatchScript.h"

#include <optional>
#include <QByteArray>

namespace kestrune {

/// The script a console CAD program runs on one drawing it has already opened.
struct ConsoleScriptText {
    QByteArray bytes; ///< 8-bit text in the locale's encoding, every line ended by CR LF
    std::optional<DrawingFailure> failure;

    bool ok() const { return !failure.has_value(); }
};

/// The script of drawing `index` (from 0) of `inputs.Drawings`: the PreUserScript, the user
/// script with its tags expanded for that drawing ($COUNTER$ counted by its place in the
/// queue), the save line of the save mode and the PostUserScript, with the same debug
/// comments as the batch script. No `_OPEN`: the console program opens the drawing it is
/// given, and the batch blocks are left out because every drawing is a session of its own.
/// A Trial run keeps its delay; "discard changes?" never comes up, so no answer is added.
/// With a CAD path map the tags and the SAVEAS target are the paths the CAD program sees, as
/// in the batch script; a path the map has no place for fails the drawing with its reason.
ConsoleScriptText BuildConsoleScript(const CompileInputs& inputs, qsizetype index);

} // namespace kestrune
