/*
 * Runs drawings through a console program, one per drawing. runConsoleRun checks --jobs and
 * --timeout, reads its inputs from a job or from the stored state under a short lock, and may put
 * another CAD program in the settings. It then either prints the command lines or prepares a run
 * and hands it to followConsoleRun. followConsoleRun drives the ConsoleRun in a local event loop
 * and prints a line per finished drawing. It turns SIGINT and SIGTERM into a cancel through the
 * g_stopRequested flag, which the signal handler sets and a 100 ms timer reads.
 */
#include "ConsoleRunCommand.h"

#include "actions/ConsoleAction.h"
#include "CadCommand.h"
#include "CliActionFace.h"
#include "CommandArguments.h"
#include "JobFile.h"
#include "platform/StoreLock.h"
#include "script/ConsoleRun.h"

#include <csignal>
#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

namespace kestrune::cli {

namespace {

// The handler only stores into a sig_atomic_t, and the Qt side reads it from a timer. For that
// reason the cancel itself never runs inside the signal handler.
volatile std::sig_atomic_t g_stopRequested = 0;

extern "C" void requestStop(int) {
    g_stopRequested = 1;
}

// Both bounds are inclusive, and text toInt cannot read is refused. With 1 and 64: "64" gives 64,
// while "0", "65" and "ten" give nothing.
std::optional<int> wholeNumber(const QString& text, int lowest, int highest) {
    bool ok = false;
    const int value = text.toInt(&ok);
    if (!ok || value < lowest || value > highest)
        return std::nullopt;
    return value;
}

// Milliseconds as seconds with three decimals: 1234 gives "1.234" and 50 gives "0.050".
QString seconds(qint64 milliseconds) {
    return QString::number(double(milliseconds) / 1000.0, 'f', 3);
}

} // namespace

int runConsoleRun(CliContext& ctx, const CommandArguments& line, const SavedJob* job) {
    std::optional<int> jobs;
    std::optional<int> timeout;
    if (const auto text = line.value(QStringLiteral("jobs"))) {
        // The range 1 to 64 is checked before any input is read, so a bad --jobs costs no lock.
        jobs = wholeNumber(*text, 1, 64);
        if (!jobs)
            return line.usageError(
                QStringLiteral("--jobs takes a whole number from 1 to 64, not '%1'").arg(*text));
    }
    if (const auto text = line.value(QStringLiteral("timeout"))) {
        // 0 is accepted; the message names it as no timeout.
        timeout = wholeNumber(*text, 0, 32767);
        if (!timeout)
            return line.usageError(
                QStringLiteral("--timeout takes whole seconds from 0 (none) to 32767, not '%1'").arg(*text));
    }
    const bool printOnly = line.isSet(QStringLiteral("print-commands"));
    const std::optional<QString> cad = line.value(QStringLiteral("cad"));

    // The settings, queue and script as one saved state; the lock is not held while the
    // drawings run, which may take hours. A job was read under the caller's lock.
    ActionInputs inputs;
    int gone = 0;
    // A job's inputs are taken without a lock here, because the caller read the job under its own
    // lock.
    if (job) {
        inputs = jobInputs(ctx, QStringLiteral("run"), *job, gone);
        if (inputs.drawings.isEmpty() && gone > 0) {
            ctx.err << "kestrune-cli run: every drawing of the job is gone; nothing was run\n";
            return kFailed;
        }
    } else {
        // The lock lives only in this block. It is released once the stored inputs are read,
        // before any drawing runs.
        const StoreLock lock(ctx.store.lockFilePath());
        if (!lock) {
            ctx.err << "kestrune-cli run: " << lock.errorText() << "\n";
            return kFailed;
        }
        auto stored = storedInputs(ctx, QStringLiteral("run"));
        if (!stored)
            return kFailed;
        inputs = std::move(*stored);
    }
    // --cad changes only the settings held in `inputs`. On failure, applyNamedCad's report is
    // followed by a closing "nothing was run" line.
    if (cad && !applyNamedCad(ctx, QStringLiteral("run"), *cad, inputs.settings, true)) {
        ctx.err << "kestrune-cli run: nothing was run\n";
        return kFailed;
    }
    // Fixed before anything runs, so a run where every drawing succeeds still ends with kPartly
    // when job drawings were gone.
    const int ended = gone > 0 ? kPartly : kOk;
    CliActionFace face(ctx, inputs.settings, QStringLiteral("run"));
    face.setStoreUntouched(job != nullptr);
    CliServices services;

    if (printOnly) {
        const ConsoleCommands commands =
            consoleCommandLines(inputs, services.of(ctx), face, [&ctx](const QString& commandLine) {
                ctx.out << commandLine << '\n';
                return ctx.out.status() == QTextStream::Ok;
            });
        face.reportEnd(commands.outcome);
        if (!commands.outcome.done())
            return kFailed;
        // The folder goes to standard error so that standard output holds only the command lines.
        ctx.err << "kestrune-cli run: the scripts are in " << commands.folder << "\n";
        return ended;
    }

    ConsoleOverrides overrides{jobs, timeout};
    // keepJob is set for a job or a --cad run, so the run folder keeps what it ran on for a later
    // resume.
    overrides.keepJob = job != nullptr || cad.has_value();
    ConsoleStart start = prepareConsoleRun(inputs, services.of(ctx), face, overrides);
    face.reportEnd(start.outcome);
    if (!start.outcome.done())
        return kFailed;
    const int status = followConsoleRun(ctx, start);
    // Only a kOk from the run is replaced by `ended`; kFailed and kPartly pass through unchanged.
    return status == kOk ? ended : status;
}

int followConsoleRun(CliContext& ctx, ConsoleStart& start) {
    ConsoleRun& run = *start.run;
    // `total` is read once before the run starts and is the denominator of every progress line.
    const int total = int(run.jobs().size());
    int ended = 0;
    // Only a change to a final outcome advances the counter. A line looks like "[3/10] <outcome>
    // (exit 0, 12.500 s) <drawing>", and a drawing that did not end Done also gets its log path.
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
        // The flush after each line lets progress show as each drawing ends during a run that may
        // take hours.
        ctx.out.flush();
    });

    // Ctrl+C or a scheduler's SIGTERM cancels the run, so that no console program outlives us.
    g_stopRequested = 0;
    // The previous handlers are kept so they can be put back once the loop has ended.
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
    // If start() leaves the run already not running, the loop is skipped. A finished signal sent
    // before exec() would not end a loop that was not yet running.
    if (run.isRunning())
        loop.exec();
    watch.stop();
    std::signal(SIGINT, previousInt);
    // Signal handling is restored only after the loop has returned and the timer has stopped.
    std::signal(SIGTERM, previousTerm);

    const int done = run.count(ConsoleOutcome::Done);
    ctx.out << total << " drawings: " << done << " done, " << run.count(ConsoleOutcome::Failed) << " failed, "
            << run.count(ConsoleOutcome::TimedOut) << " timed out, " << run.count(ConsoleOutcome::Cancelled)
            << " cancelled, " << run.count(ConsoleOutcome::Waiting)
            << " not started; report: " << start.reportPath << "\n";
    // A report that says less than what happened would have a resume run drawings again.
    if (!run.reportError().isEmpty()) {
        // A failed report turns any result into kFailed, even when every drawing was done.
        ctx.err << "kestrune-cli run: the report " << start.reportPath
                << " could not be written: " << run.reportError() << "\n";
        return kFailed;
    }
    // With 10 drawings, 10 done gives kOk, 0 done gives kFailed and 4 done gives kPartly. With 0
    // drawings, done == total, so the result is kOk.
    if (done == total)
        return kOk;
    return done == 0 ? kFailed : kPartly;
}

} // namespace kestrune::cli
