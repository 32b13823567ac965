#include "TrackedRun.h"

#include "actions/CreateAndRunAction.h"
#include "CliActionFace.h"
#include "script/RunProgress.h"

#include <csignal>
#include <QEventLoop>
#include <QTimer>

namespace kestrune::cli {

namespace {

volatile std::sig_atomic_t g_trackStop = 0;
extern "C" void requestTrackStop(int) {
    g_trackStop = 1;
}

const char* stageWord(DrawingStage stage) {
    switch (stage) {
    case DrawingStage::Waiting:
        return "waiting";
    case DrawingStage::Opened:
        return "opened";
    case DrawingStage::Saved:
        return "saved";
    }
    return "";
}

// Prints the progress lines not printed yet, each with the time it was first seen; the first
// fault is reported once.
class ProgressPrinter {
  public:
    ProgressPrinter(CliContext& ctx, QString folder, QString command)
        : m_ctx(ctx), m_folder(std::move(folder)), m_command(std::move(command)) {}

    std::optional<TrackedRun> poll() {
        std::optional<TrackedRun> run = readTrackedRun(m_folder);
        if (!run)
            return run;
        if (!run->fault.isEmpty() && !m_faultShown) {
            m_ctx.err << "kestrune-cli " << m_command << ": " << run->fault << "\n";
            m_ctx.err.flush();
            m_faultShown = true;
        }
        m_printed.resize(run->sessions.size(), 0);
        const QString now = m_ctx.clock.now().time().toString(QStringLiteral("HH:mm:ss"));
        for (qsizetype s = 0; s < run->sessions.size(); ++s) {
            const QList<ProgressEntry>& entries = run->sessions.at(s).entries;
            for (qsizetype i = m_printed.at(s); i < entries.size(); ++i) {
                const ProgressEntry& e = entries.at(i);
                m_ctx.out << now << "  " << e.number << " " << stageWord(e.stage) << " "
                          << run->list.drawings.at(e.number - 1).local << "\n";
            }
            m_printed[s] = entries.size();
        }
        m_ctx.out.flush();
        return run;
    }

  private:
    CliContext& m_ctx;
    QString m_folder;
    QString m_command;
    QList<qsizetype> m_printed;
    bool m_faultShown = false;
};

} // namespace

StartResult WatchingStarter::startDetached(const QString& program, const QStringList& arguments,
                                           const QString& workingFolder) {
    if (!m_inner.canFind(program))
        return StartResult::NotFound;
    std::unique_ptr<IWatchedProcess> process = m_inner.watched({program, arguments, workingFolder, {}});
    // Counted down once, whichever of the two signals comes (and whenever).
    auto ended = std::make_shared<bool>(false);
    auto end = [this, ended] {
        if (!*ended) {
            *ended = true;
            --m_running;
        }
    };
    QObject::connect(process.get(), &IWatchedProcess::failedToStart, end);
    QObject::connect(process.get(), &IWatchedProcess::finished, end);
    ++m_running;
    process->start();
    const bool failed = *ended && process->pid() == 0;
    m_processes.push_back(std::move(process));
    return failed ? StartResult::Failed : StartResult::Started;
}

void WatchingStarter::terminateAll() {
    for (const auto& p : m_processes)
        if (p->pid() != 0)
            p->terminate();
}

int startTrackedRun(CliContext& ctx, ActionInputs& inputs, CliActionFace& face, const QString& command,
                    std::function<void()> releaseLock) {
    inputs.settings.setFlag(Key::TrackProgress, true);
    CliServices services;
    WatchingStarter starter(services.starter);
    const ActionServices actionServices{ctx.env, services.user, ctx.clock, ctx.boxes, starter};
    const ActionOutcome outcome = createAndRun(inputs, actionServices, face, ctx.env.style);
    face.reportEnd(outcome);
    releaseLock();
    if (outcome.status != ActionStatus::Done && outcome.status != ActionStatus::PartlyStarted)
        return kFailed;
    for (const QString& path : outcome.scripts)
        ctx.out << path << "\n";
    ctx.out << "progress: " << outcome.runFolder << "\n";
    ctx.out.flush();

    ProgressPrinter printer(ctx, outcome.runFolder, command);
    // Ctrl+C or a scheduler's SIGTERM ends the CAD programs: nobody would watch them after us.
    g_trackStop = 0;
    auto previousInt = std::signal(SIGINT, requestTrackStop);
    auto previousTerm = std::signal(SIGTERM, requestTrackStop);
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (g_trackStop) {
            starter.terminateAll();
            g_trackStop = 0;
        }
        printer.poll();
        if (starter.running() <= 0)
            loop.quit();
    });
    poll.start(200);
    if (starter.running() > 0)
        loop.exec();
    poll.stop();
    std::signal(SIGINT, previousInt);
    std::signal(SIGTERM, previousTerm);

    const std::optional<TrackedRun> run = printer.poll();
    if (!run || !run->fault.isEmpty()) {
        ctx.err << "kestrune-cli " << command << ": the progress of " << outcome.runFolder
                << " cannot be trusted; see 'kestrune-cli runs'\n";
        return kFailed;
    }
    ctx.out << stageSummary(run->stages) << "; progress: " << outcome.runFolder << "\n";
    bool allSaved = outcome.status == ActionStatus::Done;
    for (qsizetype i = 0; i < run->stages.size(); ++i)
        if (run->stages.at(i) != DrawingStage::Saved) {
            allSaved = false;
            ctx.out << "not saved: " << (i + 1) << " " << stageWord(run->stages.at(i)) << " "
                    << run->list.drawings.at(i).local << "\n";
        }
    return allSaved ? kOk : kPartly;
}

} // namespace kestrune::cli
