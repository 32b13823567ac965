#pragma once

#include "platform/MessageBoxes.h"
#include "platform/TextFile.h"
#include "script/BatchScript.h"

#include <functional>
#include <optional>

namespace kestrune {

class Settings;

/// How writing the batch script ended.
enum class CompileStatus {
    Written,       ///< the new script replaced the old one whole
    ReadOnly,      ///< the script exists and may not be written
    FolderMissing, ///< the folder of the script path does not exist
    BadPath,       ///< empty path, a folder, or anything else that cannot be a file
    DrawingFailed, ///< a drawing's tags or SAVEAS name could not be computed
    WriteFailed,   ///< the disk refused the bytes (full, gone, ...)
    Withheld,      ///< built, but BeforeReplace held it back: nothing was written, no box
};

/// The result of writeBatchScript. Every status but Written leaves the previous script as
/// it was and carries the box to show.
struct CompileOutcome {
    CompileStatus status = CompileStatus::Written;
    QString path;            ///< where the script was (to be) written
    int drawingsWritten = 0; ///< the queue length when written, else 0
    /// The options window opens (not modal) before the box, so that the path can be set.
    bool openOptionsWindow = false;
    std::optional<MessageBoxRequest> box; ///< the failure message, OK only

    bool written() const { return status == CompileStatus::Written; }
};

/// Classifies what an open for writing of `path` would run into, before anything is built.
/// Written means the path looks writable.
CompileStatus checkScriptTarget(const QString& path);

/// Checks the target, builds the whole script in memory, then replaces the file at `path`
/// in one step. Nothing is written unless the whole script could be built; a failure at any
/// point leaves an existing script untouched. `hooks` lets tests interrupt the replace.
CompileOutcome writeBatchScript(const QString& path, const CompileInputs& inputs,
                                const AtomicWriteHooks* hooks = nullptr);

/// The script of session `session` (from 1) of a queue dealt into several: the path with
/// "-<session>" before the extension of its file name ("kestrune-1.scr" for "kestrune.scr";
/// a name without an extension, or a dot-file, gets it at the end).
QString sessionScriptPath(const QString& path, int session);

/// Where each drawing goes when `drawings` are dealt into `sessions` scripts: the queue cut
/// into that many runs in queue order, the first ones one drawing longer when it does not
/// divide evenly. Gives the run lengths; never more runs than drawings, and at least one.
QList<int> dealIntoSessions(int drawings, int sessions);

/// The result of writeSessionScripts: the outcome of the first script that failed, or of
/// the last one, and the paths written in session order.
struct SessionsOutcome {
    CompileOutcome outcome;
    QStringList paths;

    bool written() const { return outcome.written(); }
};

/// Deals the queue of `inputs` into `sessions` whole batch scripts beside `path` (see
/// sessionScriptPath and dealIntoSessions), each with header, blocks and its drawings;
/// $COUNTER$ and the failure's number follow the queue position. Every script is built in
/// memory before the first is written, so a drawing that fails leaves all of them as they
/// were. drawingsWritten counts the whole queue.
SessionsOutcome writeSessionScripts(const QString& path, const CompileInputs& inputs, int sessions);

/// The number of CAD sessions of the settings, 1 to 16 (a stored value outside is held to it).
int sessionsOf(const Settings& settings);

/// Shows the outcome's box, after opening the options window when the outcome asks for it.
/// Nothing happens for a written script.
void reportCompileOutcome(const CompileOutcome& outcome, IMessageBoxes& boxes,
                          const std::function<void()>& openOptionsWindow = {});

/// The path of the batch script: OutputNorm when OutputToDefaultPath is 1, else OutputAlt.
QString scrOutputPath(const Settings& settings);

/// The save mode of the stored SAVEAS, TrialRun and NoQSAVE flags.
SaveMode saveModeOf(const Settings& settings);

/// A compile's inputs from the settings record: blocks, save mode, SAVEAS fields, debug
/// comments, R14, trial delay; the drawings, user script, tags and creation time as given.
/// FileExists is true for anything but a folder at the path, a hidden file (a dot-file) too.
/// The CAD path map comes from CADPathMap; a map that cannot be read stops the compile.
CompileInputs compileInputsFromSettings(const Settings& settings, const QStringList& drawings,
                                        const QString& userScript, const TagContext& tags,
                                        const QDateTime& created);

/// True when a compile in `mode` adds its drawings to the Totals (every mode but Trial).
constexpr bool countsTowardTotals(SaveMode mode) {
    return mode != SaveMode::Trial;
}

/// The Totals caption after a compile of `drawings`: the caption read as a number (text that
/// is none counts as 0), plus the count, as decimal text. The caption may outgrow 16 bits.
QString totalsCaptionAfter(const QString& caption, qint64 drawings);

/// The stored Counter after a compile of `drawings` drawings, as saving the Totals caption
/// would store it: the sum when it fits 16 bits, else the value it had.
qint16 counterAfter(qint16 counter, qint64 drawings);

namespace compiletexts {
inline const QString kReadOnly = QStringLiteral(
    "The Output SCRipt file is Read-Only.\rPlease wait for AutoCAD to finish using the Script,\r"
    "before you try overwriting it with anoth another.");
inline const QString kFolderMissing =
    QStringLiteral("Kestrune script output path not found, please confirm this location.\r\n(Please use "
                   "AutoCAD SUPPORT directory)");
inline const QString kBadPath =
    QStringLiteral("Please confirm your Kestrune Script Location (path and filename).\r");
/// The last line of every failure that happens after the checks of the open.
inline const QString kPreviousKept = QStringLiteral("The previous batch script, if any, was left as it was.");
} // namespace compiletexts

} // namespace kestrune
