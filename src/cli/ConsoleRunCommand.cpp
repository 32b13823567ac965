#include "ConsoleRunCommand.h"

#include "settings/Settings.h"
#include "settings/SettingsIO.h"
#include "settings/WorkingState.h"
#include "CommandArguments.h"
#include "platform/StoreLock.h"
#include "platform/UserInfo.h"
#include "script/CompileRun.h"
#include "script/ConsoleCommand.h"
#include "script/ConsolePlan.h"
#include "script/ConsoleRun.h"

#include <csignal>
#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

namespace kestrune::cli {

namespace {

volatile std::sig_atomic_t g_stopRequested = 0;

extern "C" void requestStop(int) {
    g_stopRequested = 1;
}

std::optional<int> wholeNumber(const QString& text, int lowest, int highest) {
    bool ok = false;
    const int value = text.toInt(&ok);
    if (!ok || value < lowest || value > highest)
        return std::nullopt;
    return value;
}

QString seconds(qint64 milliseconds) {
    return QString::number(double(milliseconds) / 1000.0, 'f', 3);
}

} // namespace

int runConsoleRun(CliContext& ctx, const CommandArguments& line) {
    std::optional<int> jobs;
    std::optional<int> timeout;
    if (const auto text = line.value(QStringLiteral("jobs"))) {
        jobs = wholeNumber(*text, 1, 64);
        if (!jobs)
            return line.usageError(
                QStringLiteral("--jobs takes a whole number from 1 to 64, not '%1'").arg(*text));
    }
    if (const auto text = line.value(QStringLiteral("timeout"))) {
        timeout = wholeNumber(*text, 0, 32767);
        if (!timeout)
            return line.usageError(
                QStringLiteral("--timeout takes whole seconds from 0 (none) to 32767, not '%1'").arg(*text));
    }
    const bool printOnly = line.isSet(QStringLiteral("print-commands"));

    // The settings, queue and script as one saved state; the lock is not held while the
    // drawings run, which may take hours.
    Settings settings;
    WorkingState state;
    {
        const StoreLock lock(ctx.store.lockFilePath());
        if (!lock) {
            ctx.err << "kestrune-cli run: " << lock.errorText() << "\n";
            return kFailed;
        }
        readAllKeys(ctx.store, ctx.boxes, ctx.env.host, settings);
        readWorkingState(WorkingStateFiles::of(ctx.env), state);
    }
    warnBeforeCompile(settings, state.script, ctx.boxes);

    SystemUserInfo user;
    ConsolePlanResult planned =
        planConsoleRun(settings, state.queue, state.script, ctx.env, user, ctx.clock, true, !printOnly);
    if (!planned.plan) {
        ctx.err << "kestrune-cli run: " << planned.error << "\n";
        if (settings.text(Key::ConsoleEXE).isEmpty())
            ctx.err << "kestrune-cli run: set it with 'kestrune-cli settings set Console ConsoleEXE PATH'\n";
        return kFailed;
    }
    ConsolePlan& plan = *planned.plan;

    if (printOnly) {
        for (const ConsoleJob& job : plan.jobs)
            ctx.out << PosixCommandLine(plan.program, job.arguments) << "\n";
        ctx.err << "kestrune-cli run: the scripts are in " << plan.folder << "\n";
        return kOk;
    }

    if (jobs)
        plan.jobsAtOnce = *jobs;
    if (timeout)
        plan.timeout = std::chrono::seconds(*timeout);
    ConsoleRun run(plan.program, plan.jobs, plan.folder, plan.reportPath(), plan.jobsAtOnce, plan.timeout);
    const int total = int(plan.jobs.size());
    int ended = 0;
    QObject::connect(&run, &ConsoleRun::jobChanged, [&](int index) {
        const ConsoleJob& job = run.jobs().at(index);
        if (job.outcome == ConsoleOutcome::Waiting || job.outcome == ConsoleOutcome::Running)
            return;
        ++ended;
        ctx.out << "[" << ended << "/" << total << "] " << outcomeText(job.outcome) << " ("
                << (job.exitStatus ? QStringLiteral("exit %1").arg(*job.exitStatus)
                                   : QStringLiteral("no exit status"))
                << ", " << seconds(job.milliseconds) << " s) " << job.drawing;
        if (job.outcome != ConsoleOutcome::Done)
            ctx.out << " - log: " << job.log;
        ctx.out << "\n";
        ctx.out.flush();
    });

    // Ctrl+C or a scheduler's SIGTERM cancels the run, so that no console program outlives us.
    g_stopRequested = 0;
    auto previousInt = std::signal(SIGINT, requestStop);
    auto previousTerm = std::signal(SIGTERM, requestStop);
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (g_stopRequested)
            run.cancel();
    });
    watch.start(100);

    QEventLoop loop;
    QObject::connect(&run, &ConsoleRun::finished, &loop, &QEventLoop::quit);
    run.start();
    if (run.isRunning())
        loop.exec();
    watch.stop();
    std::signal(SIGINT, previousInt);
    std::signal(SIGTERM, previousTerm);

    const int done = run.count(ConsoleOutcome::Done);
    ctx.out << total << " drawings: " << done << " done, " << run.count(ConsoleOutcome::Failed) << " failed, "
            << run.count(ConsoleOutcome::TimedOut) << " timed out, " << run.count(ConsoleOutcome::Cancelled)
            << " cancelled, " << run.count(ConsoleOutcome::Waiting)
            << " not started; report: " << plan.reportPath() << "\n";
    if (done == total)
        return kOk;
    return done == 0 ? kFailed : kPartly;
}

} // namespace kestrune::cli
