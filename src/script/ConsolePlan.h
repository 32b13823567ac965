#pragma once

#include "script/BatchScript.h"
#include "script/ConsoleJob.h"

#include <chrono>
#include <optional>
#include <QLocale>
#include <QString>
#include <QStringList>

namespace kestrune {

class IClock;
class IUserInfo;
class Settings;
struct AppEnvironment;

/// Everything a console run needs: its folder, its program and what each drawing's job and
/// script are made from. Jobs and scripts are made one drawing at a time, when asked for, so
/// that a run of a million drawings never holds (or writes) every script at once.
struct ConsolePlan {
    QString folder;  ///< DATA/runs/<date-time>, without a trailing separator
    QString program; ///< ConsoleEXE
    int jobsAtOnce = 2;
    std::chrono::milliseconds timeout{0}; ///< zero: no time-out
    CompileInputs inputs;                 ///< the drawings, in queue order, and their scripts' parts
    QString argumentTemplate;             ///< ConsoleArgs
    int width = 4;                        ///< digits of the file numbers

    QString reportPath() const;
    qsizetype count() const { return inputs.Drawings.size(); }
    /// Drawing `index` (from 0): its script 0001.scr and log 0001.log in the folder, and its
    /// program's arguments (empty when the path map has no place for a path of them).
    ConsoleJob job(qsizetype index) const;
    /// The program's arguments for `drawing` and its `script`, both as the CAD program sees
    /// them through the CAD path map (inputs.PathMap); nullopt, with the map's reason in
    /// `unmapped`, when the map has no place for one of them.
    std::optional<QStringList> arguments(const QString& drawing, const QString& script,
                                         QString* unmapped = nullptr) const;
    /// Every drawing's job, in queue order.
    QList<ConsoleJob> jobs() const;
    /// Writes the script of drawing `index` to job(index).script, replacing what is there;
    /// empty when written, else why not, in one sentence.
    QString writeScript(qsizetype index) const;
};

/// A plan, or why there is none.
struct ConsolePlanResult {
    std::optional<ConsolePlan> plan;
    QString error; ///< one sentence for the user when there is no plan
};

/// The number of drawings at once from ConsoleJobs (1 to 64) and the time-out from
/// ConsoleTimeout (seconds; 0 or less: none).
int consoleJobsAtOnce(const Settings& settings);

/// A new folder `runs`/`stamp` (`stamp`-2, -3, ... when taken); with `create` false only the
/// name it would get. `runs` ends with "/" and is made when missing.
std::optional<QString> claimRunFolder(const QString& runs, const QString& stamp, bool create);
std::chrono::milliseconds consoleTimeout(const Settings& settings);

/// The console run of `drawings`: every drawing's script is built first, to be checked and
/// dropped (the first drawing whose tags or SAVEAS name cannot be computed stops it, naming
/// the drawing, and nothing is written), then a new folder DATA/runs/<yyyyMMdd-HHmmss> (with
/// "-2", "-3", ... when that name is taken) is made. The scripts are not written here: the
/// plan writes each when asked (writeScript). A drawing or script path the CAD path map has
/// no place for stops it too, with the map's reason, and leaves no folder. With `writeFiles` false nothing is created and
/// the paths are those the run would use. ConsoleEXE must be set; with `checkProgram` it must
/// also be an executable file here (not for commands printed for other machines). `created`,
/// when valid, stands for the clock's time (a resumed run keeps its own).
ConsolePlanResult planConsoleRun(const Settings& settings, const QStringList& drawings,
                                 const QString& userScript, const AppEnvironment& env, const IUserInfo& user,
                                 const IClock& clock, bool writeFiles = true, bool checkProgram = true,
                                 const QLocale& locale = QLocale::system(), const QDateTime& created = {});

} // namespace kestrune
