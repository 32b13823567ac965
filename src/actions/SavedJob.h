#pragma once

#include "actions/ActionInputs.h"
#include "settings/Settings.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace kestrune {

/// How a saved job runs: one CAD program on one script, several on dealt scripts, or the
/// console program once per drawing.
enum class JobRunKind { Window, Sessions, Console };

/// What a run needs, as a `.kjob` file holds it: a plain UTF-8 text a person can read and
/// diff. The file is `key: value` lines after the `kestrune-job: 1` line; a text of several
/// lines follows its `key:` line as `| text` lines (`|` alone for an empty line); `drawing:`
/// lines come in queue order; `#` lines and blank lines are passed over.
struct SavedJob {
    /// The settings the run uses: those the caller started from, with every entry of the
    /// file put over them.
    Settings settings;
    JobRunKind kind = JobRunKind::Window;
    /// `cad: NAME`: a CAD program profile picked by name when the job runs; empty: the
    /// settings' own executable.
    QString cadProfile;
    QString userScript;
    /// Absolute, relative ones taken against the job file's folder.
    QStringList drawings;
};

struct JobRead {
    SavedJob job;
    /// One sentence per fault, "line N: ...": an unknown key, a value the key cannot take, a
    /// key given twice. A job with any runs nothing.
    QStringList problems;

    bool ok() const { return problems.isEmpty(); }
};

/// Reads a job over `base`. `folder` is where relative paths start (the job file's folder).
JobRead readJob(const QByteArray& bytes, const Settings& base, const QString& folder);

/// The job file for `job`, every entry written, LF line ends. Drawings and the SAVEAS
/// folder below `relativeTo` are written relative to it; empty: every path as it is.
QByteArray jobBytes(const SavedJob& job, const QString& relativeTo = {});

/// The job of a run of `inputs` as it stands: its settings, user script and drawings, run in
/// one CAD program, or in as many sessions as the settings deal the queue into.
SavedJob jobOf(const ActionInputs& inputs);

/// The settings a job file holds: those a job put over other settings changes, and no other.
QList<Key> jobSettingKeys();

/// The drawings of `job` that are not there (no file at the path).
QStringList goneDrawings(const SavedJob& job);

/// "window", "sessions N", "console" as the file and the listings word them.
QString runKindText(const SavedJob& job);

} // namespace kestrune
