#pragma once

#include "platform/CadPathMap.h"

#include <optional>
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace kestrune {

/// A tracked run keeps, in its folder DATA/runs/<date-time>/, the list of its drawings
/// (drawings.txt, written by the compile) and one progress file per CAD session
/// (progress.txt; progress-1.txt, progress-2.txt, ... for several sessions) that the batch
/// script's AutoLISP lines grow: "<run>,<number>,opened|saved|done,<drawing as the CAD
/// program sees it>", one a line.
inline const QString kProgressFileName = QStringLiteral("progress.txt");
inline const QString kRunListFileName = QStringLiteral("drawings.txt");

struct RunDrawing {
    int number = 0;  ///< queue position in the run, from 1
    int session = 1; ///< the CAD session (script) it is in, from 1
    QString local;   ///< the queued path
    QString cad;     ///< the path the progress lines carry
};

struct RunList {
    QString run; ///< the run folder's name
    int sessions = 1;
    QList<RunDrawing> drawings; ///< in number order, numbers 1..size
};

/// The list of `drawings` dealt into sessions of `lengths` (dealIntoSessions), each path also
/// as `map` gives it to the CAD program.
RunList runListOf(const QString& run, const QStringList& drawings, const QList<int>& lengths,
                  const CadPathMap& map);

/// drawings.txt: "kestrune run 1", "run<TAB>NAME", "sessions<TAB>N", then
/// "NUMBER<TAB>SESSION<TAB>LOCAL<TAB>CAD" per drawing; UTF-8, every line ended by LF.
QByteArray runListBytes(const RunList& list);

/// The list back from runListBytes, or nothing with the reason in `error`.
std::optional<RunList> parseRunList(const QByteArray& bytes, QString* error = nullptr);

/// Reads `folder`/drawings.txt; nothing (and the reason) when it is missing or damaged.
std::optional<RunList> readRunList(const QString& folder, QString* error = nullptr);

/// The progress file of `session` (from 1) of a run of `sessions`.
QString progressFilePath(const QString& folder, int session, int sessions);

enum class DrawingStage { Waiting, Opened, Saved };

/// One line of a progress file. `stage` Saved stands for "saved" and for "done" (a mode that
/// does not save: the drawing was finished).
struct ProgressEntry {
    int number = 0;
    DrawingStage stage = DrawingStage::Opened;
    QString path;
};

/// What a progress file says. A file with faults is damaged, or belongs to another run: it
/// is shown, never trusted.
struct ProgressReading {
    QList<ProgressEntry> entries; ///< the whole lines, in file order
    QStringList faults;           ///< one sentence each: line number and what is wrong
    /// The last line has no line end yet: the CAD program is writing it, or was ended while
    /// it did. It is not read.
    bool tornEnd = false;

    bool sound() const { return faults.isEmpty(); }
};

/// Reads the bytes of the progress file of `session` of `list`: each whole line must name the
/// run, a number of that session, a known stage and the path of that drawing; "saved" or
/// "done" must follow the drawing's "opened". The ends of lines may be LF or CR LF.
ProgressReading parseProgress(const QByteArray& bytes, const RunList& list, int session);

/// parseProgress over a file that grows: each feed() takes the bytes the file gained since the
/// last one and returns the whole lines they complete. A line cut at the end of a feed waits for
/// the rest; line numbers and the drawings opened so far carry over, so feeding a file in any
/// pieces reads it as parseProgress reads it whole. `list` must outlive the parser.
class ProgressParser {
  public:
    ProgressParser(const RunList& list, int session);
    ProgressReading feed(const QByteArray& gained);
    /// Bytes of a line not ended yet.
    qsizetype pending() const { return m_carry.size(); }

  private:
    const RunList* m_list;
    int m_session;
    QByteArray m_carry;
    QList<bool> m_opened;
    int m_lineNumber = 0;
};

/// Each drawing's furthest stage in `readings` (any order of sessions), by number - 1.
QList<DrawingStage> stagesOf(const RunList& list, const QList<ProgressReading>& readings);

/// The drawings that a resume starts: every one not saved; with `skipStopped` without those
/// opened but not saved (the CAD program stopped on them).
QList<RunDrawing> drawingsToResume(const RunList& list, const QList<DrawingStage>& stages, bool skipStopped);

/// A tracked run read whole: its list and each session's progress file (a file not there
/// yet reads as empty).
struct TrackedRun {
    RunList list;
    QList<ProgressReading> sessions;
    QList<DrawingStage> stages;
    QString fault; ///< the first fault of the list or of a progress file, with its file; empty: sound
};

/// Reads the run in `folder`; nothing when it has no drawings.txt (not a tracked run).
std::optional<TrackedRun> readTrackedRun(const QString& folder);

/// "waiting", "opened", "saved": a stage as the terminal and the progress window name it.
QString stageWord(DrawingStage stage);

/// "200 drawings: 56 saved, 1 opened, 143 waiting".
QString stageSummary(const QList<DrawingStage>& stages);

struct StageCounts {
    int saved = 0;
    int opened = 0;
    int waiting = 0;

    void add(DrawingStage stage) { ++of(stage); }
    void remove(DrawingStage stage) { --of(stage); }
    int& of(DrawingStage stage) {
        switch (stage) {
        case DrawingStage::Saved:
            return saved;
        case DrawingStage::Opened:
            return opened;
        case DrawingStage::Waiting:
            break;
        }
        return waiting;
    }
};

/// The same sentence from counts already made.
QString stageSummary(const StageCounts& counts);

} // namespace kestrune
