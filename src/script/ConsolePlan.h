#pragma once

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

/// Everything a console run needs: its folder, its program and one job per drawing.
struct ConsolePlan {
    QString folder;  ///< DATA/runs/<date-time>, without a trailing separator
    QString program; ///< ConsoleEXE
    QList<ConsoleJob> jobs;
    int jobsAtOnce = 2;
    std::chrono::milliseconds timeout{0}; ///< zero: no time-out

    QString reportPath() const;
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

/// The console run of `drawings`: every drawing's script is built first (the first drawing
/// whose tags or SAVEAS name cannot be computed stops it, naming the drawing, and nothing is
/// written), then a new folder DATA/runs/<yyyyMMdd-HHmmss> (with "-2", "-3", ... when that
/// name is taken) receives them as 0001.scr, 0002.scr, ... beside the logs to be, 0001.log,
/// ... With `writeFiles` false nothing is created and the paths are those the run would use.
/// ConsoleEXE must be set; with `checkProgram` it must also be an executable file here (not
/// for commands printed for other machines).
ConsolePlanResult planConsoleRun(const Settings& settings, const QStringList& drawings,
                                 const QString& userScript, const AppEnvironment& env, const IUserInfo& user,
                                 const IClock& clock, bool writeFiles = true, bool checkProgram = true,
                                 const QLocale& locale = QLocale::system());

} // namespace kestrune
