/*
 * Plans a console run, where a console program starts once per drawing with its own script and log
 * in a new run folder. planConsoleRun checks the settings and resolves the program. It builds
 * every script once to catch failures, claims the folder and checks that each script path maps for
 * the CAD program. The ConsolePlan it returns then makes each job, argument list and script on
 * demand from its CompileInputs, so one index always yields the same file names.
 */
#include "script/ConsolePlan.h"

#include "settings/AppEnvironment.h"
#include "settings/Settings.h"
#include "platform/Clock.h"
#include "platform/NameCheck.h"
#include "script/BatchCompile.h"
#include "script/ConsoleCommand.h"
#include "script/ConsoleScript.h"
#include "script/TagExpansion.h"

#include <algorithm>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace kestrune {

QString ConsolePlan::reportPath() const {
    return folder + QStringLiteral("/report.csv");
}

ConsoleJob ConsolePlan::job(qsizetype index) const {
    // File names are the place from 1, zero-padded to width digits: index 0 with width 4 gives
    // 0001.scr and 0001.log.
    const QString stem = folder + u'/' + QStringLiteral("%1").arg(index + 1, width, 10, QLatin1Char('0'));
    ConsoleJob job;
    job.drawing = inputs.Drawings.at(index);
    job.script = stem + QStringLiteral(".scr");
    job.log = stem + QStringLiteral(".log");
    // A path the map cannot place gives an empty list here; planConsoleRun refuses any plan where
    // that would happen.
    job.arguments = arguments(job.drawing, job.script).value_or(QStringList{});
    return job;
}

std::optional<QStringList> ConsolePlan::arguments(const QString& drawing, const QString& script,
                                                  QString* unmapped) const {
    const CadPathMap& map = inputs.PathMap;
    const std::optional<QString> cadDrawing = map.toCad(drawing);
    const std::optional<QString> cadScript = map.toCad(script);
    if (!cadDrawing || !cadScript) {
        if (unmapped)
            *unmapped = map.unmappedReason(cadDrawing ? script : drawing);
        return std::nullopt;
    }
    return ConsoleArguments(argumentTemplate, *cadDrawing, *cadScript);
}

QList<ConsoleJob> ConsolePlan::jobs() const {
    QList<ConsoleJob> all;
    all.reserve(count());
    for (qsizetype i = 0; i < count(); ++i) {
        ConsoleJob one = job(i);
        // Made again when the drawing starts: a long run keeps only what its report needs.
        one.arguments.clear();
        all.append(std::move(one));
    }
    return all;
}

QString ConsolePlan::writeScript(qsizetype index) const {
    // The script is built again from the inputs rather than kept, the same text planConsoleRun
    // checked and dropped.
    const ConsoleScriptText script = BuildConsoleScript(inputs, index);
    if (!script.ok())
        return QStringLiteral("Drawing %1 (\"%2\"): %3")
            .arg(script.failure->number)
            .arg(printableName(script.failure->path), script.failure->reason);
    const QString path = job(index).script;
    QFile file(path);
    // A failed open, a short write or a failed flush all count as failure; the message names the
    // file and QFile's error text.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(script.bytes) != script.bytes.size() ||
        !file.flush())
        return QStringLiteral("The script \"%1\" could not be written: %2").arg(printableName(path), file.errorString());
    return {};
}

int consoleJobsAtOnce(const Settings& settings) {
    // ConsoleJobs of 0 gives 1, and 100 gives 64.
    return std::clamp(int(settings.number(Key::ConsoleJobs)), 1, 64);
}

std::chrono::milliseconds consoleTimeout(const Settings& settings) {
    const int seconds = settings.number(Key::ConsoleTimeout);
    // The seconds become 64-bit milliseconds, so large values do not overflow int: 90 gives 90000,
    // and 0 or less gives zero, meaning no time-out.
    return std::chrono::milliseconds(seconds > 0 ? qint64(seconds) * 1000 : 0);
}

// A fresh folder for every run, so that an earlier run's logs and report stay as they were.
std::optional<QString> claimRunFolder(const QString& runs, const QString& stamp, bool create) {
    if (create && !QDir().mkpath(runs))
        return std::nullopt;
    // The names tried are stamp, then stamp-2 up to stamp-999; after that no folder is returned.
    for (int n = 1; n < 1000; ++n) {
        const QString name = n == 1 ? stamp : stamp + QStringLiteral("-%1").arg(n);
        const QString path = runs + name;
        if (!create) {
            if (!QFileInfo::exists(path))
                return path;
        } else if (QDir(runs).mkdir(name)) {
            return path;
        } else if (!QFileInfo::exists(path)) {
            return std::nullopt;
        }
    }
    return std::nullopt;
}

ConsolePlanResult planConsoleRun(const Settings& settings, const QStringList& drawings,
                                 const QString& userScript, const AppEnvironment& env, const IUserInfo& user,
                                 const IClock& clock, bool writeFiles, bool checkProgram,
                                 const QLocale& locale, const QDateTime& created) {
    ConsolePlanResult result;
    QString program = settings.text(Key::ConsoleEXE);
    if (program.isEmpty()) {
        result.error = QStringLiteral("No console program is set (Console, ConsoleEXE).");
        return result;
    }
    // Resolved once, here: every drawing's program starts in the run folder, where a relative
    // name would name nothing.
    // A bare name is looked up on PATH, as a shell would.
    if (QFileInfo(program).isRelative()) {
        // A relative name holding a slash is taken from the current folder. A bare name is found
        // on PATH and falls back to the current folder when PATH has none.
        const QString onPath = program.contains(u'/') ? QString() : QStandardPaths::findExecutable(program);
        program = onPath.isEmpty() ? QFileInfo(program).absoluteFilePath() : onPath;
    }
    // Without the drawing on its command line the console program opens nothing, and every
    // drawing would end "done" untouched.
    if (!settings.text(Key::ConsoleArgs).contains(QStringLiteral("{drawing}"))) {
        result.error = QStringLiteral("The console arguments (Console, ConsoleArgs) do not hold {drawing}, so "
                                      "the console program would not open the drawings: \"%1\".")
                           .arg(printableName(settings.text(Key::ConsoleArgs)));
        return result;
    }
    if (checkProgram) {
        const QFileInfo info(program);
        if (!info.isFile() || !info.isExecutable()) {
            result.error = QStringLiteral("The console program \"%1\" is not an executable file.")
                               .arg(printableName(program));
            return result;
        }
    }
    if (drawings.isEmpty()) {
        result.error = QStringLiteral("The queue is empty.");
        return result;
    }

    // One time names both the compile inputs and the folder; a valid created keeps a resumed run's
    // folder stamp.
    const QDateTime now = created.isValid() ? created : clock.now();
    const TagContext tags = tagContextFromSettings(settings, env, user, clock, locale);
    CompileInputs inputs = compileInputsFromSettings(settings, drawings, userScript, tags, now);
    inputs.Locale = locale;
    // Every script is built before anything is written, and dropped: a run of a million
    // drawings would hold gigabytes of them.
    for (qsizetype i = 0; i < drawings.size(); ++i) {
        const ConsoleScriptText script = BuildConsoleScript(inputs, i);
        if (!script.ok()) {
            result.error = QStringLiteral("Drawing %1 (\"%2\"): %3")
                               .arg(script.failure->number)
                               .arg(printableName(script.failure->path), script.failure->reason);
            return result;
        }
    }

    const QString runs = QDir::cleanPath(env.dataDir()) + QStringLiteral("/runs/");
    // Only checked when writing, since claimRunFolder with create false only names a path.
    if (writeFiles && !QFileInfo(env.dataDir()).isDir()) {
        result.error =
            QStringLiteral("The DATA folder \"%1\" does not exist.").arg(printableName(env.dataDir()));
        return result;
    }
    const std::optional<QString> folder =
        claimRunFolder(runs, now.toString(QStringLiteral("yyyyMMdd-HHmmss")), writeFiles);
    if (!folder) {
        result.error = QStringLiteral("No run folder could be made in \"%1\".").arg(printableName(runs));
        return result;
    }

    ConsolePlan plan;
    plan.folder = *folder;
    plan.program = program;
    plan.jobsAtOnce = consoleJobsAtOnce(settings);
    plan.timeout = consoleTimeout(settings);
    // At least four digits, more for a longer queue: 250 drawings give 4 and 12345 give 5, so the
    // names sort in queue order.
    plan.width = std::max(4, int(QString::number(drawings.size()).size()));
    plan.argumentTemplate = settings.text(Key::ConsoleArgs);
    plan.inputs = std::move(inputs);
    // Every script path must have its place in the map before the first program starts; the
    // drawings had theirs checked with their scripts.
    for (qsizetype i = 0; i < plan.count(); ++i) {
        QString unmapped;
        if (!plan.arguments(plan.inputs.Drawings.at(i), plan.job(i).script, &unmapped)) {
            // No script is written yet, so the folder just made is still empty and rmdir can
            // remove it.
            if (writeFiles)
                QDir().rmdir(plan.folder);
            result.error = unmapped;
            return result;
        }
    }
    result.plan = std::move(plan);
    return result;
}

} // namespace kestrune
