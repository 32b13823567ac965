#pragma once

#include "CliContext.h"
#include "platform/ProgramStarter.h"

#include <functional>
#include <memory>
#include <vector>

namespace kestrune {
struct ActionInputs;
}

namespace kestrune::cli {

class CliActionFace;

/// Starts the CAD programs of a run as watched processes instead of detached ones, so that
/// `run --track` can wait for them; everything else goes to the starter it wraps.
class WatchingStarter final : public IProgramStarter {
  public:
    explicit WatchingStarter(IProgramStarter& inner) : m_inner(inner) {}

    StartResult startDetached(const QString& program, const QStringList& arguments,
                              const QString& workingFolder) override;
    std::unique_ptr<IWatchedProcess> watched(const WatchedStart& start) override { return m_inner.watched(start); }
    bool openWithDefaultHandler(const QString& target) override { return m_inner.openWithDefaultHandler(target); }
    bool canFind(const QString& program) const override { return m_inner.canFind(program); }

    /// The programs started and not ended yet.
    int running() const { return m_running; }
    /// Asks every program still running to end.
    void terminateAll();

  private:
    IProgramStarter& m_inner;
    std::vector<std::unique_ptr<IWatchedProcess>> m_processes;
    int m_running = 0;
};

/// `run --track` and the resume of a tracked run: Create && RUN of `inputs` with Track
/// progress on for this run, then a line per progress line as the progress files grow
/// ("57 opened /path", the time it was seen first), until every CAD program has ended, and a
/// summary. Exit status: 0 every drawing saved (or done), 1 not started or the progress is
/// damaged, 3 some drawings not saved (listed on standard output). `releaseLock` lets go of
/// the store's lock once the CAD programs are started.
int startTrackedRun(CliContext& ctx, ActionInputs& inputs, CliActionFace& face, const QString& command,
                    std::function<void()> releaseLock);

} // namespace kestrune::cli
