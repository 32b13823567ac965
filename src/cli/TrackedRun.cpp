/*
 * Supplies the options that let a command watch its run (--time-out, --go-on, --restarts) and
 * turns them into WatchRules on top of the settings' values. It also runs a tracked compile
 * through TrackedRunWatch. startTrackedRun starts the watch, calls the caller's releaseLock, and
 * prints the script paths and the run folder. It then polls the watch every 200 ms in an event
 * loop until it stops running, printing progress lines, stops, restarts and faults as the watch
 * signals them. SIGINT and SIGTERM are caught only around that loop and turn into a cancel of the
 * watch.
 */
#include "TrackedRun.h"

#include "CliActionFace.h"
#include "CommandArguments.h"
#include "settings/NumberText.h"

#include <csignal>
#include <QEventLoop>
#include <QFileInfo>
#include <QTimer>

namespace kestrune::cli {

namespace {

// Written by the signal handler and read by the poll timer. A volatile sig_atomic_t is the type a
// signal handler may write.
volatile std::sig_atomic_t g_trackStop = 0;
// The handler only sets the flag; the cancel itself runs later, in the timer callback.
extern "C" void requestTrackStop(int) {
    g_trackStop = 1;
}

// The longest time-out taken: a day.
constexpr qint64 kLongestTimeOut = 86400;

} // namespace

void addWatchOptions(CommandArguments& line) {
    line.option(QStringLiteral("time-out"), QStringLiteral("SECONDS"))
        .option(QStringLiteral("go-on"))
        .option(QStringLiteral("restarts"), QStringLiteral("N"));
}

bool watchOptionsGiven(const CommandArguments& line) {
    return line.isSet(QStringLiteral("time-out")) || line.isSet(QStringLiteral("go-on")) ||
           line.isSet(QStringLiteral("restarts"));
}

// Starts from WatchRules::of(settings) and overrides only the options given. On a bad value it
// reports a usage error and returns nullopt, and the status usageError returns is dropped, so the
// caller chooses the exit status.
std::optional<WatchRules> watchRulesOf(CommandArguments& line, const Settings& settings) {
    WatchRules rules = WatchRules::of(settings);
    if (const auto given = line.value(QStringLiteral("time-out"))) {
        const std::optional<qint64> seconds = parseWholeNumber(*given);
        // For example --time-out 86400 is taken, while 86401 and -1 are refused. The bound also
        // keeps the int conversion below in range.
        if (!seconds || *seconds < 0 || *seconds > kLongestTimeOut) {
            line.usageError(QStringLiteral("--time-out takes a whole number of seconds from 0 to %1").arg(kLongestTimeOut));
            return std::nullopt;
        }
        rules.drawingTimeOutSeconds = int(*seconds);
    }
    // --go-on can only turn stopping off, never back on against the settings.
    if (line.isSet(QStringLiteral("go-on")))
        rules.goOnAfterStop = true;
    if (const auto given = line.value(QStringLiteral("restarts"))) {
        const std::optional<qint64> restarts = parseWholeNumber(*given);
        // The 0 to 32767 bound keeps the int conversion in range.
        if (!restarts || *restarts < 0 || *restarts > 32767) {
            line.usageError(QStringLiteral("--restarts takes a whole number from 0 to 32767"));
            return std::nullopt;
        }
        rules.restartLimit = int(*restarts);
    }
    return rules;
}

int startTrackedRun(CliContext& ctx, ActionInputs& inputs, CliActionFace& face, const QString& command,
                    const WatchRules& rules, std::function<void()> releaseLock) {
    CliServices services;
    const ActionServices actionServices{ctx.env, services.user, ctx.clock, ctx.boxes, services.starter};
    TrackedRunWatch watch(inputs, actionServices, face, rules, ctx.env.style);
    // Drawing numbers are 1-based: number n maps to entry n - 1 of drawings().
    auto pathOf = [&watch](int number) { return watch.drawings().at(number - 1).drawing.local; };
    // Prints lines such as "14:03:07  3 <stage word> <path>", with the time taken from ctx.clock.
    QObject::connect(&watch, &TrackedRunWatch::progressLine, [&](int number, DrawingStage stage) {
        ctx.out << ctx.clock.now().time().toString(QStringLiteral("HH:mm:ss")) << "  " << number << " "
                << stageWord(stage) << " " << pathOf(number) << "\n";
    });
    QObject::connect(&watch, &TrackedRunWatch::stopped, [&](const WatchedStop& stop) {
        ctx.out << "stopped: " << stop.number << " " << stopCauseText(stop.cause) << " " << pathOf(stop.number) << "\n";
        ctx.out.flush();
    });
    QObject::connect(&watch, &TrackedRunWatch::restarted, [&](const QString& folder, int drawings) {
        ctx.out << "restarted: " << folder << " (" << drawings << " drawings)\n";
        ctx.out.flush();
    });
    QObject::connect(&watch, &TrackedRunWatch::faultFound, [&](const QString& fault) {
        ctx.err << "kestrune-cli " << command << ": " << fault << "\n";
        ctx.err.flush();
    });

    const ActionOutcome outcome = watch.start();
    face.reportEnd(outcome);
    // The restarts add nothing to the Totals: their drawings were counted by the first compile,
    // and the store's lock is let go now.
    face.setStoreUntouched(true);
    releaseLock();
    // Only Done and PartlyStarted leave something to watch. Any other status fails here, after the
    // lock has already been released.
    if (outcome.status != ActionStatus::Done && outcome.status != ActionStatus::PartlyStarted)
        return kFailed;
    for (const QString& path : outcome.scripts)
        ctx.out << path << "\n";
    ctx.out << "progress: " << outcome.runFolder << "\n";
    ctx.out.flush();

    // Ctrl+C or a scheduler's SIGTERM ends the CAD programs: nobody would watch them after us.
    g_trackStop = 0;
    // The previous handlers are kept so that both are put back once the loop ends.
    auto previousInt = std::signal(SIGINT, requestTrackStop);
    auto previousTerm = std::signal(SIGTERM, requestTrackStop);
    QEventLoop loop;
    QTimer poll;
    // On each tick, a pending stop request cancels the watch and the flag is cleared. The watch is
    // then polled and the output flushed, and the loop quits once the watch no longer runs.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (g_trackStop) {
            watch.cancel();
            g_trackStop = 0;
        }
        watch.poll();
        ctx.out.flush();
        if (!watch.running())
            loop.quit();
    });
    poll.start(200);
    // One poll before the loop, so a run that is already over never enters the event loop.
    watch.poll();
    if (watch.running())
        loop.exec();
    poll.stop();
    std::signal(SIGINT, previousInt);
    std::signal(SIGTERM, previousTerm);

    // A fault means the recorded stages are unreliable, so no summary is printed.
    if (!watch.fault().isEmpty()) {
        ctx.err << "kestrune-cli " << command << ": the progress of " << outcome.runFolder
                << " cannot be trusted; see 'kestrune-cli runs'\n";
        return kFailed;
    }
    QList<DrawingStage> stages;
    stages.reserve(watch.drawings().size());
    for (const WatchedDrawing& w : watch.drawings())
        stages << w.stage;
    ctx.out << stageSummary(stages) << "; progress: " << outcome.runFolder << "\n";
    // allSaved starts false for PartlyStarted, so such a run ends with kPartly even when every
    // watched drawing was saved.
    bool allSaved = outcome.status == ActionStatus::Done;
    for (qsizetype i = 0; i < stages.size(); ++i)
        if (stages.at(i) != DrawingStage::Saved) {
            allSaved = false;
            // Reports every drawing not saved, numbered from 1 like the progress lines.
            ctx.out << "not saved: " << (i + 1) << " " << stageWord(stages.at(i)) << " " << pathOf(int(i) + 1) << "\n";
        }
    // Stops are listed again after the summary, though each was already printed live when it
    // happened.
    for (const WatchedStop& stop : watch.stops())
        ctx.out << "stopped: " << stop.number << " " << stopCauseText(stop.cause) << " " << pathOf(stop.number) << "\n";
    // kOk only when the start was Done and every drawing reached Saved; otherwise kPartly.
    return allSaved ? kOk : kPartly;
}

} // namespace kestrune::cli
