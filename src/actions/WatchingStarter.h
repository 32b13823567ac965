#pragma once

#include "platform/ProgramStarter.h"

#include <memory>
#include <optional>
#include <vector>

namespace kestrune {

/// Starts the CAD programs of a run as watched processes instead of detached ones, so that a
/// tracked run can be followed to its end; everything else goes to the starter it wraps. The
/// programs stay here, in start order, until it goes.
class WatchingStarter final : public IProgramStarter {
  public:
    explicit WatchingStarter(IProgramStarter& inner) : m_inner(inner) {}
    ~WatchingStarter() override;

    StartResult startDetached(const QString& program, const QStringList& arguments,
                              const QString& workingFolder) override;
    std::unique_ptr<IWatchedProcess> watched(const WatchedStart& start) override { return m_inner.watched(start); }
    bool openWithDefaultHandler(const QString& target) override { return m_inner.openWithDefaultHandler(target); }
    bool canFind(const QString& program) const override { return m_inner.canFind(program); }

    /// The programs started so far, in start order.
    int started() const { return int(m_programs.size()); }
    IWatchedProcess& process(int index) const { return *m_programs.at(size_t(index)).process; }
    /// Whether the program `index` has ended (or never started).
    bool hasEnded(int index) const { return m_programs.at(size_t(index)).state->ended; }
    /// The exit status of the program `index` once it has ended by itself; none before, or
    /// when a signal ended it.
    std::optional<int> exitStatus(int index) const { return m_programs.at(size_t(index)).state->exitStatus; }
    /// The programs started and not ended yet.
    int running() const;
    /// Asks every program still running to end.
    void terminateAll();

  private:
    struct State {
        bool ended = false;
        std::optional<int> exitStatus;
    };
    struct Program {
        std::unique_ptr<IWatchedProcess> process;
        std::shared_ptr<State> state;
    };
    IProgramStarter& m_inner;
    std::vector<Program> m_programs;
};

} // namespace kestrune
