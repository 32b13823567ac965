/*
 * Wraps another starter so that each CAD program it starts stays a watched process.
 * startDetached() starts it, marks its end in a state shared with the process's signal handlers,
 * and keeps it for running() and terminateAll().
 */
#include "actions/WatchingStarter.h"

namespace kestrune {

WatchingStarter::~WatchingStarter() = default;

StartResult WatchingStarter::startDetached(const QString& program, const QStringList& arguments,
                                           const QString& workingFolder) {
    if (!m_inner.canFind(program))
        return StartResult::NotFound;
    std::unique_ptr<IWatchedProcess> process = m_inner.watched({program, arguments, workingFolder, {}});
    if (!process)
        return StartResult::Failed;
    // Marked once, whichever of the two signals comes (and whenever).
    auto state = std::make_shared<State>();
    auto end = [state] { state->ended = true; };
    QObject::connect(process.get(), &IWatchedProcess::failedToStart, end);
    QObject::connect(process.get(), &IWatchedProcess::finished, [state](std::optional<int> status) {
        state->ended = true;
        state->exitStatus = status;
    });
    process->start();
    // A process that signalled its end during start() and got no pid counts as failed; it is still
    // kept, so started() and the indexes count it.
    const bool failed = state->ended && process->pid() == 0;
    m_programs.push_back({std::move(process), state});
    return failed ? StartResult::Failed : StartResult::Started;
}

int WatchingStarter::running() const {
    int count = 0;
    for (const Program& p : m_programs)
        count += p.state->ended ? 0 : 1;
    return count;
}

void WatchingStarter::terminateAll() {
    // A program that never got a pid is skipped, because there is nothing to end.
    for (const Program& p : m_programs)
        if (!p.state->ended && p.process->pid() != 0)
            p.process->terminate();
}

} // namespace kestrune
