#pragma once

#include "platform/CadPathMap.h"
#include "platform/TextEncoding.h"
#include "platform/TextFile.h"
#include "script/TagExpansion.h"

#include <functional>
#include <optional>
#include <QDateTime>
#include <QStringList>

namespace kestrune {

/// What the batch script does with each drawing after its user script.
enum class SaveMode { QSave, NoSave, Trial, SaveAs };

/// The save mode of the three save-option boxes: SAVEAS wins over Trial Run, Trial Run
/// over No Save; none checked gives QSave.
SaveMode saveModeFrom(bool saveAs, bool trialRun, bool noSave);

/// Where the drawings of a tracked run report their progress (see ProgressLine).
struct ProgressTarget {
    QString File; ///< the progress file on this machine; empty: no progress lines
    QString Run;  ///< the run's name (its folder's), the first field of every line

    bool isOn() const { return !File.isEmpty(); }
};

/// One compile's inputs, taken from the windows (or the stored settings) after the syntax
/// warnings and the queue check.
struct CompileInputs {
    QStringList Drawings;   ///< full paths in queue order
    QString UserScript;     ///< lines separated by CR LF; tags expanded per drawing
    QString PreBatch;       ///< written once before the first drawing, unexpanded
    QString PreUserScript;  ///< written before the user script of every drawing
    QString PostUserScript; ///< written after the save line of every drawing
    QString PostBatch;      ///< written once after the last drawing
    SaveMode Mode = SaveMode::QSave;
    QString TrialRunDelay = QStringLiteral("2000"); ///< milliseconds, used unchanged
    bool DebugComments = false;
    bool R14Compatible = false;
    QString SaveAsType = QStringLiteral("Don't Change"); ///< format token; "Don't Change" gives none
    QString NamePrefix;
    QString NameSuffix;
    bool SaveAsOriginalLocation = true; ///< else DWGOutFolder
    QString DWGOutFolder;               ///< glued to the output name as typed
    bool OverWriteFiles = true;
    TagContext Tags;
    QString VersionText; ///< "6.0 Build 101"
    QDateTime Created;   ///< the header's date and time, and that of every date or time tag
    /// Asked once per drawing in SaveAs mode with overwrite on; unset means "never exists".
    std::function<bool(const QString& fullPath)> FileExists;
    /// Asked once the whole script is built, before it replaces the old one (or is written
    /// over it): false withholds it and nothing is written. Lets a check that ran meanwhile
    /// have the last word. Unset goes ahead.
    std::function<bool()> BeforeReplace;
    PathStyle Style = hostPathStyle();  ///< separator of the queued paths
    QLocale Locale = QLocale::system(); ///< the header's date and time forms
    /// Where the CAD program finds the drawings and the program folder. Empty writes the
    /// queued paths as they are; otherwise every path written (open, save, $FILEPATH$,
    /// $KES_PATH$) is mapped and written in the Windows style, while FileExists still gets
    /// the local path.
    CadPathMap PathMap;
    /// Set when the stored map could not be read: the compile stops at the first drawing.
    QString PathMapError;
    /// Off by default. On: the line after the header adds the program's LISP folder (as the
    /// CAD program sees it) to TRUSTEDPATHS unless it is there already, so that the wizards'
    /// load lines do not stop the first drawing on a security question.
    bool TrustLispFolder = false;
    /// Off by default. On, in modes NoSave and Trial: every drawing is opened by lines that
    /// answer "discard changes?" only when DBMOD says the open drawing was changed.
    bool DiscardByDbmod = false;
    /// The queue position of the first drawing, for $COUNTER$ and the failure's number: a
    /// queue dealt into several scripts keeps counting across them.
    int FirstNumber = 1;
    /// The bytes the script file is written in; the text is built as UTF-8 either way.
    ScriptEncoding Encoding = ScriptEncoding::Utf8;
    /// Off by default. On: after each drawing's open line and after its save line, one
    /// AutoLISP line appends "<run>,<number>,opened|saved|done,<drawing>" to the progress file
    /// (both paths as the CAD program sees them; "done" in the modes that do not save).
    ProgressTarget Progress;
};

/// Why a drawing could not be written into the batch script.
struct DrawingFailure {
    int number = 0; ///< position in the queue, from 1
    QString path;   ///< the queued path
    QString reason; ///< one sentence for the user
};

struct BatchScriptText {
    /// The whole file as it is written: 8-bit text in the locale's encoding, every line ended
    /// by CR LF.
    QByteArray bytes;
    int drawingsWritten = 0; ///< the queue length when ok
    std::optional<DrawingFailure>
        failure;              ///< set when a drawing could not be written; bytes are then partial
    bool sinkRefused = false; ///< StreamBatchScript only: the sink refused bytes, the build stopped

    bool ok() const { return !failure.has_value() && !sinkRefused; }
    /// The bytes read back as text.
    QString text() const { return decodeText(bytes); }
};

/// The batch script for the inputs: header, PreBatch, per drawing the open line, the
/// PreUserScript, the expanded user script, the save line and the PostUserScript, then the
/// PostBatch. Pure apart from FileExists. The header and every date or time tag show the one
/// time `Created` (read from Tags.Clock once when Created is not set), so a compile reads the
/// clock at most once. Stops at the first drawing whose tags or SAVEAS name cannot be computed
/// and says which and why.
BatchScriptText BuildBatchScript(const CompileInputs& inputs);

/// Takes the bytes of the script as they are built; false stops the build.
using ScriptSink = std::function<bool(QByteArrayView bytes)>;

/// As BuildBatchScript, but the bytes go to `sink` in pieces of about `chunk` bytes (the last
/// may be shorter) instead of into `bytes`, which stays empty: memory does not grow with the
/// queue. The pieces joined are the bytes BuildBatchScript gives; after a failure the sink
/// has had a beginning of them, which the caller throws away.
BatchScriptText StreamBatchScript(const CompileInputs& inputs, const ScriptSink& sink,
                                  qsizetype chunk = qsizetype(1) << 20);

/// Where SAVEAS puts a drawing: the folder (the drawing's own, or DWGOutFolder as typed)
/// followed by prefix, base name, suffix and the last four characters of the path.
/// nullopt when the drawing's file name is too short to have a base name.
std::optional<QString> SaveAsTarget(const CompileInputs& inputs, const QString& path);

/// The SAVEAS line of one drawing, without its line end, its target as the CAD program sees
/// it through inputs.PathMap. nullopt when the drawing's file name is too short to have a base
/// name, or when the map has no place for the target (its reason then in `unmapped`).
std::optional<QString> saveAsLine(const CompileInputs& inputs, const QString& path, QString* unmapped = nullptr);

/// The entries of the SAVEAS output format list, "Don't Change" first (the one to select).
/// Without R14 the releases after 2000 follow, as the CAD program's SAVEAS names them, and R13,
/// which AutoCAD 2004 and later cannot write, is left out.
QStringList FillOutputFormats(bool r14);

/// The line that adds `folder` to TRUSTEDPATHS unless it is there already, without its line
/// end. A release without TRUSTEDPATHS (before 2014) passes over it.
QString TrustFolderLine(const QString& folder);

/// The lines that open `path` (as written into the script) and answer "discard changes?"
/// only when DBMOD says the current drawing was changed, each ended by CR LF. The answers are
/// AutoLISP that the file-name prompt evaluates only while TEXTEVAL is 1, so they set it for
/// the opening and back to its initial 0 afterwards.
QString DbmodOpenLines(const QString& path);

/// The AutoLISP line that appends `entry` to the file `file` (as the CAD program sees it),
/// without its line end: one expression, its file handle local to a lambda, so nothing is
/// left behind in the drawing's symbols; a file that cannot be opened is passed over.
QString ProgressLine(const QString& file, const QString& entry);

/// The text of the "Don't Change" entry.
inline const QString kDontChangeFormat = QStringLiteral("Don't Change");

} // namespace kestrune
