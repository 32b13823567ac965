#pragma once

#include "actions/ActionFace.h"
#include "actions/ActionInputs.h"
#include "actions/ActionOutcome.h"

#include <optional>

namespace kestrune {

/// Where a compile writes and into how many scripts.
struct CompileTarget {
    /// The batch script; none: `SCROutputPath` of the settings.
    std::optional<QString> path;
    /// Above 1: the queue dealt into that many scripts beside the path (sessions).
    int sessions = 1;
    CompileKind kind = CompileKind::Compile;
    /// A tracked run: its folder (DATA/runs/<date-time>), made already. The scripts report
    /// to progress.txt there (progress-1.txt, ... for sessions) and the drawings written go
    /// to its drawings.txt (RunProgress.h). Empty: no progress lines.
    QString runFolder;
};

/// The compile, as "&Create Batch Script", Create && RUN, the night run, "Create Script in
/// Another Location" and `kestrune-cli compile` and `run` all run it:
/// 1. an empty queue or an empty user script is refused (nothing is shown, written or counted);
/// 2. the syntax warnings (they never stop it);
/// 3. with VerifyFiles, the queue check: the face may take drawings out;
/// 3b. when the drawings are saved (QSAVE or SAVEAS), the drawings that would open read-only:
///    the face may leave them out;
/// 4. the script (or the session scripts) written whole, or the failure's box (the face is
///    told first when the script location must be set);
/// 5. the face is told what was written, with what the Totals grow by.
ActionOutcome compileQueue(const ActionInputs& inputs, const ActionServices& services, IActionFace& face,
                           const CompileTarget& target = {});

/// `drawings` without any of `found` (every queued copy of each).
QStringList leaveOutReadOnly(const QStringList& drawings, const QList<ReadOnlyDrawing>& found);

/// The window's question about `found`: up to ten of them named, the rest counted; Yes
/// leaves them out of this script (the queue keeps them).
QString readOnlyDrawingsQuestion(const QList<ReadOnlyDrawing>& found);

/// The syntax warnings of the user script and the blocks, shown through the boxes: what every
/// action shows before it writes or runs anything, and "&Check Current User Script Syntax".
void showSyntaxWarnings(const ActionInputs& inputs, const ActionServices& services);

} // namespace kestrune
