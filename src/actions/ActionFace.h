#pragma once

#include "queue/QueueChecks.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace kestrune {

/// A setting without which an action cannot go on. The window opens the options window at
/// its field; kestrune-cli names the command that sets it.
enum class NeededSetting {
    ScriptLocation, ///< OutputNorm or OutputAlt, whichever is in use
    AutoCADExe,
    ConsoleExe,
};

/// Which action wrote a batch script: the window's completion window words its first
/// paragraph after it.
enum class CompileKind {
    Compile,      ///< "&Create Batch Script", `kestrune-cli compile`
    CreateAndRun, ///< Create && RUN (also from the night run), `kestrune-cli run`
    ToLocation,   ///< "Create Script in Another Location"
};

/// What a compile wrote, handed to the face before the action goes on (Create && RUN starts
/// the CAD program only after the face returns, so a completion window comes first).
struct CompileReport {
    CompileKind kind = CompileKind::Compile;
    QStringList scripts;      ///< the files written, in session order
    int drawings = 0;         ///< the drawings written into them
    qint64 totalsAddition = 0; ///< what the Totals grow by: the drawings, or 0 for a trial run
};

/// What an action asks of the face that started it: the window answers with its windows,
/// kestrune-cli with standard error and the store. The described message boxes go through
/// ActionServices::boxes, not through here.
class IActionFace {
  public:
    virtual ~IActionFace() = default;

    /// VerifyFiles is on and `problems` of `drawings` cannot be opened or written. Returns the
    /// drawings to compile: the window lets the user remove some, kestrune-cli lists them
    /// and keeps every one.
    virtual QStringList reviewQueueProblems(const QStringList& drawings, const QStringList& problems) = 0;

    /// The drawings of `found` would open read-only in the CAD program, and their save would
    /// turn into a question that takes the script's next lines as answers. Returns the
    /// drawings to compile: the window asks whether to leave them out, kestrune-cli lists
    /// them and leaves them out when asked to (`leaveOutReadOnly`).
    virtual QStringList reviewReadOnlyDrawings(const QStringList& drawings, const QList<ReadOnlyDrawing>& found) = 0;

    /// The action stopped for want of `setting`; called before the box that says so.
    virtual void settingNeeded(NeededSetting setting) = 0;

    /// A compile wrote its scripts: the Totals grow, the window shows what it shows after a
    /// compile.
    virtual void compiled(const CompileReport& report) = 0;

    /// True while the script is being built and written (the window's busy pointer).
    virtual void busy(bool on) { Q_UNUSED(on); }
};

} // namespace kestrune
